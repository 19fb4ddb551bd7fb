#pragma once
// A fresh level per test: physics, input without devices, a 1280 x 720 screen, a camera at the eye and
// the hub's bindings, all driven by whole engine frames.
#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/InputModule.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/CanvasCommands.h"
#include "engine/render/Render.h"
#include "game/core/GameCore.h"
#include "game/core/GameStat.h"
#include "game/core/KeyBindings.h"
#include "game/core/TarnelCore.h"
#include "game/player/GamePlayer.h"
#include "tests/support/Boxes.h"

class PlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Debug::SetConsoleOutput(false);
    engine::RegisterInputTypes();
    engine::RegisterPhysicsTypes();
    engine::RegisterRenderTypes();
    RegisterGameCoreTypes();
    RegisterGamePlayerTypes();
    engine::InputModule::Initialize(true);
    engine::Input::Reset();
    KeyBindings::Load(TARNEL_DATA_DIR "/KeyBindings.json");  // the player walks by the shipped keys
    Screen(1280, 720);
    engine::Physics::Initialize();
    engine::Engine::InstallScene(new engine::Scene("PlayerTest"));
    GameStat::ResetToStart();
    GameStat::TimeStat = 1;  // a level with its clock running
    TarnelCore::Item.fill(0);
    TarnelCore::LoadingScreen = 0;
    TarnelCore::Player = nullptr;
    TarnelCore::PlayerT = nullptr;
    TarnelCore::CharContrloller = nullptr;
  }
  void TearDown() override {
    engine::Engine::InstallScene(nullptr);
    engine::Physics::Shutdown();
    engine::InputModule::Shutdown();
  }
  static void Screen(int w, int h) {
    engine::Input::SetScreenSize(w, h);
    engine::Canvas::SetScreenSize(w, h);
  }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) engine::Engine::RunFrame(1.0f / 60);
  }
  static engine::GameObject* Box(const char* name, const engine::Vector3& pos, const engine::Vector3& size) {
    return testbox::Solid(name, pos, size);
  }
  // A main camera at the origin looking down +z, bound as the hub's player camera.
  static engine::Camera* Eye() {
    engine::GameObject* go = engine::GameObject::Create("Eye");
    go->SetTag("MainCamera");
    auto* cam = go->AddComponent<engine::Camera>();
    TarnelCore::PlayerCamera = cam;
    TarnelCore::PlayerCameraT = go->transform();
    return cam;
  }
};

// Counts the named messages an object receives.
class MessageProbe : public engine::Component {
  TARNEL_COMPONENT(MessageProbe, engine::Component)
 public:
  int clicks = 0, detected = 0, takes = 0;
  float damage = 0;
  void Click() { ++clicks; }
  void Detected() { ++detected; }
  void Take() { ++takes; }
  void TakeDamage(float d) { damage += d; }
};
