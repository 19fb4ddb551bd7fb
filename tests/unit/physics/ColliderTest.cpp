// Colliders in the world: membership, following their transforms, and changing shape one way (setters,
// or scene data and the console through the fields' change hook), after which the world looks again at
// those alone.
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "PhysicsFixture.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/backend/World.h"

using namespace engine;

namespace {

const float kRootHalf = std::sqrt(0.5f);

uint64_t Described() {
  return physics_backend::World::Get().describeCount();
}

float HitDistance(const Vector3& origin, const Vector3& dir) {
  RaycastHit hit;
  return Physics::Raycast(origin, dir, hit, 100.0f) ? hit.distance : -1;
}

// ---------------------------------------------------------------------------------------------------
// Membership: what is in the world and follows its transform

TEST_F(PhysicsTest, InactiveOrDisabledCollidersLeaveTheWorld) {
  GameObject* parent = Object("Parent", {0, 0, 0});
  BoxCollider* box = Box("Box", {5, 0, 0}, {1, 1, 1});
  box->transform()->SetParent(parent->transform());
  auto castHits = [&] {
    RaycastHit hit;
    return Physics::Raycast({0, 0, 0}, {1, 0, 0}, 20, LayerMask::kAllLayers, hit) &&
           hit.collider.get() == box;
  };
  auto overlapFinds = [&] {
    auto found = Physics::OverlapBox({5, 0, 0}, {1, 1, 1});
    return std::find(found.begin(), found.end(), box) != found.end();
  };
  ASSERT_TRUE(castHits());
  ASSERT_TRUE(overlapFinds());

  box->gameObject()->SetActive(false);
  EXPECT_FALSE(castHits());
  EXPECT_FALSE(overlapFinds());
  EXPECT_FALSE(box->inWorld());
  box->gameObject()->SetActive(true);
  EXPECT_TRUE(castHits());

  parent->SetActive(false);  // inactive through its parent
  EXPECT_FALSE(castHits());
  parent->SetActive(true);
  EXPECT_TRUE(castHits());

  box->SetEnabled(false);
  EXPECT_FALSE(castHits());
  EXPECT_FALSE(overlapFinds());
  box->SetEnabled(true);
  EXPECT_TRUE(castHits());

  // Moving the parent moves the collider, with no call into physics.
  parent->transform()->SetPosition({0, 3, 0});
  EXPECT_FALSE(castHits());
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 3, 0}, {1, 0, 0}, hit));
  EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);

  DestroyImmediate(box->gameObject());
  EXPECT_FALSE(Physics::Raycast({0, 3, 0}, {1, 0, 0}, 20.0f));

  // A collider added to an inactive object stays out until the object wakes.
  GameObject* sleeper = Object("Sleeper", {5, 0, 0});
  sleeper->SetActive(false);
  sleeper->AddComponent<SphereCollider>();
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 20.0f));
  sleeper->SetActive(true);
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 20.0f));
}

// A level's colliders join the world together and leave it one at a time: every one is found while
// in, none once out, whichever way it went in (a hundred at once, then a few more alone) and whether
// the world has stepped since.
TEST_F(PhysicsTest, CollidersJoiningTogetherLeaveOneByOne) {
  std::vector<BoxCollider*> row;
  for (int i = 0; i < 100; ++i) row.push_back(Box("Row", {2.0f * i, 0, 0}, {1, 1, 1}));
  auto down = [](int i) { return HitDistance({2.0f * i, 5, 0}, {0, -1, 0}); };
  for (int i = 0; i < 100; ++i) ASSERT_NEAR(down(i), 4.5f, 1e-4f) << i;
  for (int i = 100; i < 104; ++i) row.push_back(Box("Late", {2.0f * i, 0, 0}, {1, 1, 1}));
  for (int step = 0; step < 2; ++step) {
    for (int i = step; i < 104; i += 2) row[size_t(i)]->SetEnabled(false);
    for (int i = 0; i < 104; ++i)
      EXPECT_EQ(down(i) > 0, step == 0 ? i % 2 == 1 : false) << "collider " << i << ", pass " << step;
    Physics::Simulate(0.02f);
  }
  for (BoxCollider* b : row) b->SetEnabled(true);
  for (int i = 0; i < 104; ++i) EXPECT_NEAR(down(i), 4.5f, 1e-4f) << i;
}

// The world looks only at transforms that moved since its last sync; whatever happens between two
// queries, the second sees every collider where its transform is.
TEST_F(PhysicsTest, MovesBetweenTwoQueriesAreAllSeen) {
  for (int i = 0; i < 200; ++i) Box("Far", {2.0f * i, 0, 50}, {1, 1, 1});  // never touched
  ASSERT_LT(HitDistance({0, 0, 0}, {1, 0, 0}), 0);

  // Joined at the origin, then scaled and moved into place in the same frame, as a streamed tile.
  BoxCollider* tile = Box("Tile", {0, -20, 0}, {1, 1, 1});
  tile->transform()->SetLocalScale({2, 1, 1});
  tile->transform()->SetPosition({5, 0, 0});
  EXPECT_NEAR(HitDistance({0, 0, 0}, {1, 0, 0}), 4, 1e-4f);

  // Two colliders on one object both follow it.
  GameObject* pair = Object("Pair", {0, 0, -5});
  pair->AddComponent<BoxCollider>();
  pair->AddComponent<SphereCollider>()->SetCenter({0, 0, 3});
  pair->transform()->SetPosition({0, 10, 0});
  EXPECT_NEAR(HitDistance({0, 10, -10}, {0, 0, 1}), 9.5f, 1e-4f);
  EXPECT_NEAR(HitDistance({0, 15, 3}, {0, -1, 0}), 4.5f, 1e-4f);

  // A moved object destroyed before the next query, beside one that only moved.
  BoxCollider* gone = Box("Gone", {20, 20, 0}, {1, 1, 1});
  EXPECT_NEAR(HitDistance({20, 25, 0}, {0, -1, 0}), 4.5f, 1e-4f);
  gone->transform()->SetPosition({20, 21, 0});
  tile->transform()->SetPosition({6, 0, 0});
  DestroyImmediate(gone->gameObject());
  EXPECT_LT(HitDistance({20, 25, 0}, {0, -1, 0}), 0);
  EXPECT_NEAR(HitDistance({0, 0, 0}, {1, 0, 0}), 5, 1e-4f);

  // Moved while out of the world, then back in.
  tile->SetEnabled(false);
  tile->transform()->SetPosition({8, 0, 0});
  tile->SetEnabled(true);
  EXPECT_NEAR(HitDistance({0, 0, 0}, {1, 0, 0}), 7, 1e-4f);
}

TEST_F(PhysicsTest, ShapeFieldsAndScaleFollow) {
  BoxCollider* box = Box("Box", {0, 0, 0}, {1, 1, 1});
  RaycastHit hit;
  box->SetSize({4, 1, 1});
  ASSERT_TRUE(Physics::Raycast({-5, 0, 0}, {1, 0, 0}, hit));
  EXPECT_NEAR(hit.distance, 3, 1e-4f);
  box->transform()->SetLocalScale({2, 1, 1});  // size 4 scaled by 2
  ASSERT_TRUE(Physics::Raycast({-5, 0, 0}, {1, 0, 0}, hit));
  EXPECT_NEAR(hit.distance, 1, 1e-4f);
  box->SetCenter({-0.25f, 0, 0});  // the next query sees it, no step needed
  ASSERT_TRUE(Physics::Raycast({-5, 0, 0}, {1, 0, 0}, hit));
  EXPECT_NEAR(hit.distance, 0.5f, 1e-4f);  // centre -0.5 in world, half width 4: the face is at -4.5
}

TEST_F(PhysicsTest, BoundsAreTheWorldBox) {
  BoxCollider* box = Box("Box", {1, 2, 3}, {2, 1, 1}, AxisAngle(90, {0, 0, 1}));
  Bounds b = box->bounds();
  EXPECT_NEAR(glm::length(b.center - Vector3(1, 2, 3)), 0, 1e-5f);
  EXPECT_NEAR(glm::length(b.extents - Vector3(0.5f, 1, 0.5f)), 0, 1e-5f);
  box->transform()->SetRotation(AxisAngle(45, {0, 1, 0}));
  b = box->bounds();
  const float e = (1 + 0.5f) * kRootHalf;
  EXPECT_NEAR(glm::length(b.extents - Vector3(e, 0.5f, e)), 0, 1e-5f);

  CharacterController* cc = Controller("Player", {0, 0, 0});
  cc->transform()->SetLocalScale({1, 1.5f, 1});
  b = cc->bounds();
  EXPECT_NEAR(b.extents.y, 1.5f, 1e-5f);
  EXPECT_NEAR(b.extents.x, 0.5f, 1e-5f);
}

// ---------------------------------------------------------------------------------------------------
// Changing shape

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

  // A falling body carries its collider: its pose follows without describing it again, and a ray
  // finds it where the step left it.
  GameObject* crate = Object("Crate", {40, 10, 0});
  crate->AddComponent<BoxCollider>();
  crate->AddComponent<Rigidbody>();
  Physics::Simulate(0.02f);
  const uint64_t falling = Described();
  for (int i = 0; i < 10; ++i) Physics::Simulate(0.02f);
  EXPECT_EQ(Described(), falling);
  EXPECT_LT(crate->transform()->position().y, 9.9f);
  EXPECT_NEAR(HitDistance({40, 20, 0}, {0, -1, 0}), 20 - crate->transform()->position().y - 0.5f, 1e-3f);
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
