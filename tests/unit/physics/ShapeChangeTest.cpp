// Colliders change shape one way (setters, or scene data and the console through the fields' change
// hook) and the world looks again at those alone.
#include <functional>
#include <memory>
#include <vector>

#include "PhysicsFixture.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/backend/World.h"

using namespace engine;

namespace {

uint64_t Described() {
  return physics_backend::World::Get().describeCount();
}

float HitDistance(const Vector3& origin, const Vector3& dir) {
  RaycastHit hit;
  return Physics::Raycast(origin, dir, hit, 100.0f) ? hit.distance : -1;
}

TEST_F(PhysicsTest, FixedStepsDescribeOnlyCollidersThatChangedOrMoved) {
  std::vector<BoxCollider*> boxes;
  for (int i = 0; i < 50; ++i) boxes.push_back(Box("Box", {2.0f * i, 0, 0}, {1, 1, 1}));
  Physics::Simulate(0.02f);
  const uint64_t settled = Described();
  for (int i = 0; i < 20; ++i) Physics::Simulate(0.02f);
  EXPECT_EQ(Described(), settled) << "50 unchanged colliders were described again";

  // One changed shape and one moved box: those two, not the other 48.
  boxes[3]->SetSize({1, 3, 1});
  boxes[7]->transform()->SetPosition({14, 5, 0});
  Physics::Simulate(0.02f);
  const uint64_t afterChange = Described();
  EXPECT_GE(afterChange - settled, 2u);
  EXPECT_LE(afterChange - settled, 4u);  // a rebuilt shape is described leaving and entering
  for (int i = 0; i < 5; ++i) Physics::Simulate(0.02f);
  EXPECT_EQ(Described(), afterChange);
  EXPECT_NEAR(HitDistance({6, 5, 0}, {0, -1, 0}), 3.5f, 1e-4f) << "the taller box";
  EXPECT_NEAR(HitDistance({14, 10, 0}, {0, -1, 0}), 4.5f, 1e-4f) << "the moved box";
}

TEST_F(PhysicsTest, EveryShapeSetterIsSeenByTheNextQueryWithoutAStep) {
  BoxCollider* box = Box("Box", {0, 0, 0}, {1, 1, 1});
  SphereCollider* ball = Sphere("Ball", {0, 0, 10}, 0.5f);
  CapsuleCollider* pill = Object("Pill", {0, 0, 20})->AddComponent<CapsuleCollider>();
  const Vector3 down(0, -1, 0);
  struct Case {
    const char* what;
    std::function<void()> change;
    Vector3 origin;
    float distance;  // of the first hit straight down, -1 for none
  } cases[] = {
      {"box size",
       [&] {
         box->SetSize({1, 4, 1});
       },
       {0, 5, 0},
       3},
      {"box centre",
       [&] {
         box->SetCenter({0, 1, 0});
       },
       {0, 5, 0},
       2},
      {"box becomes a trigger", [&] { box->SetIsTrigger(true); }, {0, 5, 0}, 2},  // queries find triggers
      {"sphere radius", [&] { ball->SetRadius(2); }, {0, 5, 10}, 3},
      {"sphere centre",
       [&] {
         ball->SetCenter({0, -1, 0});
       },
       {0, 5, 10},
       4},
      {"capsule height", [&] { pill->SetHeight(4); }, {0, 5, 20}, 3},
      {"capsule radius", [&] { pill->SetRadius(1); }, {0, 5, 20}, 3},
      {"capsule lies along x", [&] { pill->SetDirection(0); }, {0, 5, 20}, 4},
      {"capsule centre",
       [&] {
         pill->SetCenter({0, 1, 0});
       },
       {0, 5, 20},
       3},
  };
  for (const Case& c : cases) {
    c.change();
    EXPECT_NEAR(HitDistance(c.origin, down), c.distance, 1e-4f) << c.what;
  }
  // Triggers are still passed through by bodies: the trigger box no longer holds up a falling ball.
  GameObject* falling = Object("Falling", {0, 4, 0});
  falling->AddComponent<SphereCollider>()->SetRadius(0.25f);
  falling->AddComponent<Rigidbody>();
  for (int i = 0; i < 100; ++i) Physics::Simulate(0.02f);
  EXPECT_LT(falling->transform()->position().y, -3);
}

TEST_F(PhysicsTest, FieldsWrittenByDataOrConsoleReachTheWorldThroughTheirHook) {
  BoxCollider* box = Box("Box", {0, 0, 0}, {1, 1, 1});
  EXPECT_NEAR(HitDistance({0, 5, 0}, {0, -1, 0}), 4.5f, 1e-4f);
  // What the scene loader and the console do: write the field, then call its change hook.
  const FieldInfo* size = BoxCollider::StaticType().FindField("size");
  ASSERT_NE(size, nullptr);
  ASSERT_NE(size->changed, nullptr);
  *static_cast<Vector3*>(size->Resolve(box)) = Vector3(1, 6, 1);
  size->changed(box);
  EXPECT_NEAR(HitDistance({0, 5, 0}, {0, -1, 0}), 2, 1e-4f);
  for (const char* shapeField : {"center", "isTrigger"})
    EXPECT_NE(BoxCollider::StaticType().FindField(shapeField)->changed, nullptr) << shapeField;
}

TEST_F(PhysicsTest, NewTrianglesOfASharedMeshAreTakenUpByTheNextStep) {
  auto mesh = std::make_shared<TriangleMesh>(std::vector<Vector3>{{-1, 0, -1}, {1, 0, -1}, {0, 0, 1}},
                                             std::vector<uint32_t>{0, 1, 2});
  auto* mc = Object("Floor", {0, 0, 0})->AddComponent<MeshCollider>();
  mc->SetMesh(mesh);
  GameObject* ball = Object("Ball", {0, 1, 0});
  ball->AddComponent<SphereCollider>()->SetRadius(0.2f);
  ball->AddComponent<Rigidbody>();
  for (int i = 0; i < 50; ++i) Physics::Simulate(0.02f);
  EXPECT_NEAR(ball->transform()->position().y, 0.2f, 0.05f) << "rests on the triangle";
  // The same mesh object, its triangle now two units lower: no setter on the collider was called.
  mesh->Set({{-1, -2, -1}, {1, -2, -1}, {0, -2, 1}}, {0, 1, 2});
  ball->GetComponent<Rigidbody>()->WakeUp();
  for (int i = 0; i < 80; ++i) Physics::Simulate(0.02f);
  EXPECT_NEAR(ball->transform()->position().y, -1.8f, 0.05f);
}

}  // namespace
