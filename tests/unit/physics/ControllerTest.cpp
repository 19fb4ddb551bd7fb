// Character controller: ground, steps, walls, slopes, contacts, and leaving the world when disabled.
#include "PhysicsFixture.h"
#include "engine/physics/ControllerColliderHit.h"

using namespace engine;

namespace {

// Records every contact the controller of its object reports; optionally pushes bodies like the player.
class HitLog : public Component {
  TARNEL_COMPONENT(HitLog, Component)
 public:
  std::vector<ControllerColliderHit> hits;
  bool push = false;
  void OnControllerColliderHit(const ControllerColliderHit& hit) override {
    hits.push_back(hit);
    if (push && hit.rigidbody && !hit.rigidbody->isKinematic && hit.moveDirection.y >= -0.3f)
      hit.rigidbody->AddForceAtPosition(hit.controller->velocity() * 50.0f, hit.point);
  }
  bool Touched(const Collider* c) const {
    for (const auto& h : hits)
      if (h.collider == c) return true;
    return false;
  }
};
void HitLog::Reflect(TypeBuilder<HitLog>&) {}
TARNEL_IMPLEMENT(HitLog, "HitLog")

constexpr float kSkin = 0.08f;

class ControllerTest : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    floor = Box("Floor", {0, -0.5f, 0}, {10, 1, 10});  // top at y = 0, edges at x, z = +-5
  }
  BoxCollider* floor = nullptr;
};

}  // namespace

TEST_F(ControllerTest, SettlesOnTheFloorAndFallsOffTheEdge) {
  CharacterController* cc = Controller("Player", {0, 0.6f, 0});
  EXPECT_FALSE(cc->isGrounded());
  Walk(cc, {0, 0, 0}, 40);
  ASSERT_TRUE(cc->isGrounded());
  EXPECT_NEAR(FeetY(cc), kSkin, 0.02f);

  // Standing still stays grounded and does not sink.
  Walk(cc, {0, 0, 0}, 30);
  EXPECT_TRUE(cc->isGrounded());
  EXPECT_NEAR(FeetY(cc), kSkin, 0.02f);

  // Walk towards +x at 3 units per second: grounded while over the floor, falling past its edge.
  bool everUngroundedOverFloor = false;
  for (int i = 0; i < 150; ++i) {
    cc->SimpleMove({3, 0, 0});
    if (cc->transform()->position().x < 4.4f && !cc->isGrounded()) everUngroundedOverFloor = true;
  }
  EXPECT_FALSE(everUngroundedOverFloor);
  EXPECT_GT(cc->transform()->position().x, 6.0f);
  EXPECT_FALSE(cc->isGrounded());
  EXPECT_LT(FeetY(cc), -0.5f);
  EXPECT_LT(cc->velocity().y, -1.0f);
  EXPECT_NEAR(cc->velocity().x, 3.0f, 0.05f);
}

TEST_F(ControllerTest, ClimbsStepsUpToStepOffset) {
  // Two lanes: a 0.25 step (below the 0.3 step offset) and a 0.45 one.
  Box("LowStep", {3, 0.125f, 0}, {2, 0.25f, 2});
  Box("HighStep", {3, 0.225f, 3}, {2, 0.45f, 2});
  CharacterController* low = Controller("Low", {0, kSkin, 0});
  CharacterController* high = Controller("High", {0, kSkin, 3});
  Walk(low, {0, 0, 0}, 5);
  Walk(high, {0, 0, 0}, 5);
  ASSERT_TRUE(low->isGrounded());
  ASSERT_TRUE(high->isGrounded());
  for (int i = 0; i < 100; ++i) {
    low->SimpleMove({2, 0, 0});
    high->SimpleMove({2, 0, 0});
  }
  EXPECT_GT(low->transform()->position().x, 3.0f);
  EXPECT_NEAR(FeetY(low), 0.25f + kSkin, 0.03f);
  EXPECT_TRUE(low->isGrounded());
  // The high step is a wall: stopped in front of it (face at x = 2), still on the floor.
  EXPECT_LT(high->transform()->position().x, 2 - 0.5f + 1e-3f);
  EXPECT_GT(high->transform()->position().x, 2 - 0.5f - kSkin - 0.05f);
  EXPECT_NEAR(FeetY(high), kSkin, 0.03f);
}

TEST_F(ControllerTest, SlidesAlongAWallAndReportsContacts) {
  BoxCollider* wall = Box("Wall", {2, 1, 0}, {1, 2, 10});  // face at x = 1.5
  CharacterController* cc = Controller("Player", {0, kSkin, -2});
  auto* log = cc->gameObject()->AddComponent<HitLog>();
  Walk(cc, {0, 0, 0}, 3);
  // Diagonally into the wall: the x part is stopped, the z part keeps going.
  for (int i = 0; i < 60; ++i) cc->SimpleMove({3, 0, 3});
  const Vector3 p = cc->transform()->position();
  EXPECT_LE(p.x, 1.5f - 0.5f + 1e-3f);
  EXPECT_GT(p.x, 1.5f - 0.5f - kSkin - 0.05f);
  EXPECT_GT(p.z, -2 + 2.5f);  // most of the 3 units along z despite the wall
  EXPECT_TRUE(cc->isGrounded());

  ASSERT_TRUE(log->Touched(wall));
  ASSERT_TRUE(log->Touched(floor));
  for (const auto& h : log->hits) {
    EXPECT_EQ(h.controller, cc);
    EXPECT_EQ(h.gameObject, h.collider->gameObject());
    if (h.collider == wall) {
      EXPECT_NEAR(glm::length(h.normal - Vector3(-1, 0, 0)), 0, 1e-3f);
      EXPECT_NEAR(h.point.x, 1.5f, 0.02f);
      EXPECT_GT(h.moveDirection.x, 0);
    } else {
      EXPECT_NEAR(h.normal.y, 1, 1e-3f);
      EXPECT_LT(h.moveDirection.y, -0.3f);  // standing on it
    }
  }
}

TEST_F(ControllerTest, WalksUpGentleSlopesOnly) {
  // Ramps rising along +x from x = 1: 30 degrees in lane z = 0, 60 degrees in lane z = 4.
  auto ramp = [&](const char* name, float degrees, float z) {
    const float len = 6, a = glm::radians(degrees);
    // Placed so that the lower end of its top face lies on the floor at x = 1.
    const Vector3 c(1 + std::cos(a) * len * 0.5f + std::sin(a) * 0.05f,
                    std::sin(a) * len * 0.5f - std::cos(a) * 0.05f, z);
    Box(name, c, {len, 0.1f, 2}, AxisAngle(degrees, {0, 0, 1}));
  };
  ramp("Gentle", 30, 0);
  ramp("Steep", 60, 4);
  CharacterController* gentle = Controller("A", {0, kSkin, 0});
  CharacterController* steep = Controller("B", {0, kSkin, 4});
  for (int i = 0; i < 150; ++i) {
    gentle->SimpleMove({2, 0, 0});
    steep->SimpleMove({2, 0, 0});
  }
  EXPECT_GT(FeetY(gentle), 1.0f);  // climbed well up the ramp
  EXPECT_LT(FeetY(steep), 0.35f);  // at most a step's height
}

TEST_F(ControllerTest, DisabledControllerNeitherCollidesNorIsHit) {
  CharacterController* mover = Controller("Mover", {0, kSkin, 0});
  CharacterController* other = Controller("Other", {2, kSkin, 0});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({-3, 1, 0}, {1, 0, 0}, hit));
  EXPECT_EQ(hit.collider.get(), mover);

  mover->SetEnabled(false);
  ASSERT_TRUE(Physics::Raycast({-3, 1, 0}, {1, 0, 0}, hit));
  EXPECT_EQ(hit.collider.get(), other) << "a disabled controller is not hit";
  EXPECT_EQ(mover->Move({1, 0, 0}), CollisionFlags::None);
  EXPECT_NEAR(mover->transform()->position().x, 0, 1e-6f) << "and does not move";
  mover->SetEnabled(true);

  other->SetEnabled(false);
  for (int i = 0; i < 60; ++i) mover->SimpleMove({3, 0, 0});
  EXPECT_GT(mover->transform()->position().x, 2.9f) << "walked through the disabled one";
  EXPECT_TRUE(Physics::OverlapBox({2, 1, 0}, {0.2f, 0.2f, 0.2f}).empty());

  other->transform()->SetPosition({5, 1, 0});  // moved while disabled: comes back where it now is
  other->SetEnabled(true);
  for (int i = 0; i < 60; ++i) mover->SimpleMove({3, 0, 0});
  EXPECT_LT(mover->transform()->position().x, 5 - 1 + 1e-3f) << "blocked once it is back";
  EXPECT_GT(mover->transform()->position().x, 5 - 1 - kSkin - 0.05f);
}

TEST_F(ControllerTest, HeightChangesTakeEffectOnTheNextMove) {
  CharacterController* cc = Controller("Player", {0, kSkin, 0});
  Walk(cc, {0, 0, 0}, 5);
  EXPECT_TRUE(Physics::Raycast({-3, 1.8f, 0}, {1, 0, 0}, 10.0f));
  cc->SetHeight(1);  // crouch: the capsule shrinks about its centre and drops to the floor
  Walk(cc, {0, 0, 0}, 40);
  EXPECT_TRUE(cc->isGrounded());
  EXPECT_NEAR(cc->transform()->position().y - 0.5f, kSkin, 0.03f);
  EXPECT_FALSE(Physics::Raycast({-3, 1.8f, 0}, {1, 0, 0}, 10.0f));
  EXPECT_NEAR(cc->bounds().extents.y, 0.5f, 1e-5f);
}

TEST_F(ControllerTest, HopIsStoppedByTheCeiling) {
  Box("Ceiling", {0, 2.6f, 0}, {4, 0.2f, 4});  // underside at 2.5
  CharacterController* cc = Controller("Player", {0, kSkin, 0});
  Walk(cc, {0, 0, 0}, 3);
  const int flags = cc->Move({0, 1, 0});
  EXPECT_TRUE(flags & CollisionFlags::Above);
  EXPECT_NEAR(cc->transform()->position().y + 1, 2.5f - kSkin, 0.02f);
}

TEST_F(ControllerTest, PushesBodiesThroughTheContactCallback) {
  BoxCollider* crate = Box("Crate", {2, 0.5f, 0}, {1, 1, 1});
  auto* body = crate->gameObject()->AddComponent<Rigidbody>();
  body->mass = 2;
  CharacterController* cc = Controller("Player", {0, kSkin, 0});
  cc->gameObject()->AddComponent<HitLog>()->push = true;
  for (int i = 0; i < 20; ++i) Physics::Simulate(0.02f);  // the crate settles
  const float before = crate->transform()->position().x;
  for (int i = 0; i < 120; ++i) {
    cc->SimpleMove({2, 0, 0});
    Physics::Simulate(1.0f / 60);
  }
  EXPECT_GT(crate->transform()->position().x, before + 0.5f);
  const auto& hits = cc->GetComponent<HitLog>()->hits;
  bool sawBody = false;
  for (const auto& h : hits) sawBody |= h.rigidbody == body;
  EXPECT_TRUE(sawBody);
}
