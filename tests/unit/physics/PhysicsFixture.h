/*
 * Test setup and teardown bracket every test, and the static builders in between all go through
 * one function that places a bare object before a collider is added to it. They hand back the
 * component, from which a test reaches its object and transform. The controller helpers share one
 * assumption, that the feet lie one unit below the transform.
 */
#pragma once
// A fresh scene and physics world per test, and one-line builders for the usual colliders.
#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

class PhysicsTest : public ::testing::Test {
 protected:
  // A derived fixture that overrides this must call it before building anything, since its objects
  // need the registered types and the installed scene.
  void SetUp() override {
    engine::Debug::SetConsoleOutput(false);
    engine::RegisterPhysicsTypes();
    engine::Engine::InstallScene(new engine::Scene("PhysicsTest"));
    engine::Physics::Initialize();
    engine::Time::Current().deltaTime = 1.0f / 60;
  }
  void TearDown() override {
    engine::Engine::InstallScene(nullptr);
    engine::Physics::Shutdown();
  }

  static engine::GameObject* Object(const char* name, const engine::Vector3& pos,
                                    const engine::Quaternion& rot = engine::Quaternion(1, 0, 0, 0)) {
    // The default rotation is the identity, as the quaternion takes w first.
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform()->SetPositionAndRotation(pos, rot);
    return go;
  }
  // `pos` is the centre, not the base: height 1 at y = -0.5 puts the top at y = 0.
  static engine::BoxCollider* Box(const char* name, const engine::Vector3& pos, const engine::Vector3& size,
                                  const engine::Quaternion& rot = engine::Quaternion(1, 0, 0, 0),
                                  int layer = 0) {
    engine::GameObject* go = Object(name, pos, rot);
    go->SetLayer(layer);
    auto* b = go->AddComponent<engine::BoxCollider>();
    b->SetSize(size);
    return b;
  }
  static engine::SphereCollider* Sphere(const char* name, const engine::Vector3& pos, float radius) {
    auto* s = Object(name, pos)->AddComponent<engine::SphereCollider>();
    s->SetRadius(radius);
    return s;
  }
  // A controller standing with its feet at `feet` (height 2, radius 0.5).
  static engine::CharacterController* Controller(const char* name, const engine::Vector3& feet) {
    auto* c = Object(name, feet + engine::Vector3(0, 1, 0))->AddComponent<engine::CharacterController>();
    return c;
  }
  // Holds only for the unscaled height of 2: a transform at y = 1.08 gives 0.08. After
  // SetHeight(1) the offset would be 0.5.
  static float FeetY(const engine::CharacterController* c) { return c->transform()->position().y - 1.0f; }

  // Runs the controller's SimpleMove for n frames of 1/60 s.
  static void Walk(engine::CharacterController* c, const engine::Vector3& speed, int frames) {
    for (int i = 0; i < frames; ++i) c->SimpleMove(speed);
  }
};

// The axis may have any length except zero, which cannot be normalized.
inline engine::Quaternion AxisAngle(float degrees, const engine::Vector3& axis) {
  return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}
