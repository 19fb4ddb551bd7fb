// Rigid bodies driven by the fixed step, and fixed joints that hold or break.
#include "PhysicsFixture.h"
#include "engine/physics/FixedJoint.h"

using namespace engine;

namespace {

class BreakLog : public Component {
  TARNEL_COMPONENT(BreakLog, Component)
 public:
  int breaks = 0;
  float force = 0;
  void OnJointBreak(float f) {
    ++breaks;
    force = f;
  }
};
void BreakLog::Reflect(TypeBuilder<BreakLog>& t) {
  t.Handler("OnJointBreak", &BreakLog::OnJointBreak);
}
TARNEL_IMPLEMENT(BreakLog, "BreakLog")

constexpr float kStep = 0.02f;

void Steps(int n) {
  for (int i = 0; i < n; ++i) Physics::Simulate(kStep);
}

Rigidbody* Crate(const char* name, const Vector3& pos, float mass = 1) {
  GameObject* go = GameObject::Create(name);
  go->transform()->SetPosition(pos);
  go->AddComponent<BoxCollider>();
  auto* rb = go->AddComponent<Rigidbody>();
  rb->mass = mass;
  return rb;
}

}  // namespace

TEST_F(PhysicsTest, BodyFallsOntoTheFloorAndTheTransformFollows) {
  Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
  Rigidbody* rb = Crate("Crate", {0, 3, 0});
  Steps(10);
  EXPECT_LT(rb->transform()->position().y, 3.0f);
  EXPECT_LT(rb->velocity().y, -1.0f);
  Steps(150);
  EXPECT_NEAR(rb->transform()->position().y, 0.5f, 0.03f);
  EXPECT_NEAR(glm::length(rb->velocity()), 0, 0.05f);
  // A ray finds the crate where the simulation left it.
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.rigidbody(), rb);
  EXPECT_NEAR(hit.point.y, rb->transform()->position().y + 0.5f, 1e-3f);
}

// A static collider joining where a body rests (a streamed tile, a door shutting on a crate) is met at
// the next step, though the body, barely moving, never leaves its broadphase box to look for it.
TEST_F(PhysicsTest, AStaticJoiningUnderARestingBodyLiftsIt) {
  Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
  Rigidbody* rb = Crate("Crate", {0, 0.5f, 0});
  Steps(40);
  ASSERT_NEAR(rb->transform()->position().y, 0.5f, 0.01f);
  Box("Raised", {0, -0.47f, 0}, {4, 1, 4});  // 3 cm into the crate
  Steps(30);
  EXPECT_NEAR(rb->transform()->position().y, 0.53f, 0.01f);
}

TEST_F(PhysicsTest, EngineFramesStepTheWorldAtFiftyHertz) {
  Rigidbody* rb = Crate("Falling", {0, 3, 0});
  for (int i = 0; i < 61; ++i) Engine::RunFrame(1.0f / 60);  // just over a second: 50 fixed steps
  // Bullet integrates velocity first: after n steps the fall is g dt^2 n (n + 1) / 2.
  const float fall = 9.81f * kStep * kStep * 50 * 51 / 2;
  EXPECT_NEAR(rb->transform()->position().y, 3 - fall, 0.01f);
  EXPECT_NEAR(rb->velocity().y, -9.81f, 0.01f);
}

TEST_F(PhysicsTest, ForcesImpulsesAndSettings) {
  Rigidbody* rb = Crate("Crate", {0, 10, 0}, 2);
  rb->useGravity = false;
  Steps(1);
  EXPECT_NEAR(rb->transform()->position().y, 10, 1e-5f);
  rb->AddForce({10, 0, 0}, ForceMode::Impulse);  // 10 / 2 kg
  Steps(1);
  EXPECT_NEAR(rb->velocity().x, 5, 1e-3f);
  rb->AddForce({0, 0, 100});  // one step of 100 N on 2 kg: 50 m/s^2 for 0.02 s
  Steps(1);
  EXPECT_NEAR(rb->velocity().z, 1, 1e-3f);
  Steps(1);
  EXPECT_NEAR(rb->velocity().z, 1, 1e-3f) << "a force lasts one step";

  rb->drag = 2;
  const float v0 = rb->velocity().x;
  Steps(50);  // one second
  EXPECT_NEAR(rb->velocity().x, v0 * std::exp(-2.0f), 0.05f);

  // Teleporting through the transform keeps the body there.
  rb->transform()->SetPosition({-4, 1, 1});
  Steps(1);
  EXPECT_NEAR(glm::length(rb->transform()->position() - Vector3(-4, 1, 1)), 0, 0.1f);

  // Kinematic: follows its transform, ignores gravity and forces.
  rb->isKinematic = true;
  rb->useGravity = true;
  rb->transform()->SetPosition({0, 4, 0});
  rb->AddForce({0, 1000, 0});
  Steps(20);
  EXPECT_NEAR(glm::length(rb->transform()->position() - Vector3(0, 4, 0)), 0, 1e-5f);
}

// A kinematic body moved from code takes on the speed of its motion (what it hands on to whatever it
// pushes), and its box in the broadphase goes with it, among static colliders that are never looked at.
TEST_F(PhysicsTest, KinematicBodyMovedFromCodeHasItsSpeedAndItsBox) {
  for (int i = 0; i < 50; ++i) Box("Pillar", {10.0f + 2 * i, 0, 10}, {1, 1, 1});
  Rigidbody* rb = Crate("Lift", {0, 1, 0});
  rb->isKinematic = true;
  Steps(2);
  for (int i = 1; i <= 10; ++i) {
    rb->transform()->SetPosition({0, 1 + 0.02f * float(i), 0});
    Steps(1);
  }
  EXPECT_NEAR(rb->velocity().y, 0.02f / kStep, 1e-3f);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.rigidbody(), rb);
  EXPECT_NEAR(hit.point.y, 1.7f, 1e-4f);
}

// Bodies resting against each other sleep together, and one knocked wakes what it touches but not a body
// resting apart: the step builds its islands from the bodies alone, though static colliders stand
// before and among them in Bullet's list.
TEST_F(PhysicsTest, BodiesSleepAndWakeByIslands) {
  Box("Floor", {0, -0.5f, 0}, {40, 1, 40});
  for (int i = 0; i < 20; ++i) Box("Post", {-15.0f + 1.5f * float(i), 0.5f, 15}, {0.5f, 1, 0.5f});
  Rigidbody* a = Crate("A", {0, 0.5f, 0});
  Box("Post", {5, 0.5f, 15}, {0.5f, 1, 0.5f});
  Rigidbody* b = Crate("B", {1, 0.5f, 0});  // against A
  Rigidbody* apart = Crate("Apart", {10, 0.5f, -10});
  Steps(300);
  ASSERT_TRUE(a->IsSleeping());
  ASSERT_TRUE(b->IsSleeping());
  ASSERT_TRUE(apart->IsSleeping());
  Rigidbody* c = Crate("Dropped", {0, 3, 0});  // lands on A after about 32 steps
  Steps(40);
  EXPECT_FALSE(a->IsSleeping());
  EXPECT_FALSE(b->IsSleeping());
  EXPECT_FALSE(c->IsSleeping());
  EXPECT_TRUE(apart->IsSleeping());
  Steps(400);
  EXPECT_TRUE(a->IsSleeping());
  EXPECT_TRUE(b->IsSleeping());
  EXPECT_NEAR(c->transform()->position().y, 1.5f, 0.05f) << "resting on A";
}

TEST_F(PhysicsTest, FixedJointHoldsUnderSmallForcesAndBreaksUnderLarge) {
  Rigidbody* rb = Crate("Hung", {0, 5, 0}, 1);
  auto* log = rb->gameObject()->AddComponent<BreakLog>();
  auto* joint = rb->gameObject()->AddComponent<FixedJoint>();
  joint->breakForce = 100;  // gravity alone pulls with 9.81
  Handle<FixedJoint> jh(joint);

  for (int i = 0; i < 50; ++i) {
    rb->AddForce({40, 0, 0});
    Physics::Simulate(kStep);
  }
  EXPECT_FALSE(joint->broken());
  EXPECT_EQ(log->breaks, 0);
  EXPECT_NEAR(glm::length(rb->transform()->position() - Vector3(0, 5, 0)), 0, 0.02f);
  EXPECT_NEAR(glm::length(joint->currentForce()), std::sqrt(40.f * 40 + 9.81f * 9.81f), 2.0f);

  rb->AddForce({500, 0, 0});
  Physics::Simulate(kStep);
  EXPECT_TRUE(joint->broken());
  EXPECT_EQ(log->breaks, 1);
  EXPECT_GT(log->force, 100);
  Steps(25);
  EXPECT_EQ(log->breaks, 1);
  EXPECT_LT(rb->transform()->position().y, 4.5f) << "falls once free";
  EXPECT_TRUE(jh) << "destroyed at the end of the frame, not at once";
  Engine::RunFrame(1.0f / 60);
  EXPECT_FALSE(jh);
}

TEST_F(PhysicsTest, JointCarriesABodyAndLetsGoWhenReleased) {
  // The carry of a movable object: jointed to a kinematic body that moves; released by setting a tiny
  // break force and no connected body.
  GameObject* hand = Object("Hand", {0, 2, 0});
  auto* handBody = hand->AddComponent<Rigidbody>();
  handBody->isKinematic = true;
  Rigidbody* crate = Crate("Crate", {0, 2, 1}, 5);
  Steps(1);
  auto* joint = crate->gameObject()->AddComponent<FixedJoint>();
  joint->breakForce = 5 * 4000.0f;
  joint->connectedBody = handBody;

  for (int i = 0; i < 50; ++i) {
    hand->transform()->SetPosition({i * 0.04f, 2, 0});
    Physics::Simulate(kStep);
  }
  EXPECT_FALSE(joint->broken());
  EXPECT_NEAR(glm::length(crate->transform()->position() - Vector3(49 * 0.04f, 2, 1)), 0, 0.1f);

  joint->breakForce = 0.1f;
  joint->connectedBody = nullptr;
  Physics::Simulate(kStep);
  EXPECT_TRUE(joint->broken());
  Steps(30);
  EXPECT_LT(crate->transform()->position().y, 1.5f);
}

TEST_F(PhysicsTest, CollidersJoinAndLeaveTheirBody) {
  // A body with a child collider: both move with the body; without the body the collider stays put.
  GameObject* root = Object("Root", {0, 10, 0});
  root->AddComponent<BoxCollider>();
  GameObject* arm = Object("Arm", {2, 10, 0});
  arm->transform()->SetParent(root->transform());
  auto* armBox = arm->AddComponent<SphereCollider>();
  auto* rb = root->AddComponent<Rigidbody>();
  rb->useGravity = false;
  EXPECT_EQ(armBox->attachedRigidbody(), rb);
  Steps(1);
  rb->SetVelocity({0, -5, 0});
  Steps(10);
  const float y = arm->transform()->position().y;
  EXPECT_NEAR(y, 10 - 5 * 10 * kStep, 0.05f);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({2, 20, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider.get(), armBox);
  EXPECT_NEAR(hit.point.y, y + 0.5f, 1e-3f);

  rb->SetEnabled(false);
  EXPECT_EQ(armBox->attachedRigidbody(), nullptr);
  Steps(10);
  EXPECT_NEAR(arm->transform()->position().y, y, 1e-5f);
  ASSERT_TRUE(Physics::Raycast({2, 20, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider.get(), armBox) << "still in the world on its own";
}

TEST_F(PhysicsTest, BodyShapeFollowsItsCollidersWhetherOneOrSeveral) {
  // A lone centred box is simulated as itself, two parts or an offset part as a compound: the body
  // must rest on whichever shape it has now.
  Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
  Rigidbody* rb = Crate("Crate", {0, 3, 0});
  Steps(100);
  EXPECT_NEAR(rb->transform()->position().y, 0.5f, 0.03f);

  GameObject* leg = GameObject::Create("Leg");
  leg->transform()->SetParent(rb->transform(), false);
  leg->transform()->SetLocalPosition({0, -1, 0});
  leg->AddComponent<BoxCollider>();
  rb->transform()->SetPosition({0, 3, 0});
  Steps(150);
  EXPECT_NEAR(rb->transform()->position().y, 1.5f, 0.05f) << "stands on the leg";

  leg->SetActive(false);
  Steps(150);
  EXPECT_NEAR(rb->transform()->position().y, 0.5f, 0.05f) << "back to the one box";

  rb->GetComponent<BoxCollider>()->SetCenter({0, 0.5f, 0});  // off centre: a compound again
  rb->WakeUp();
  Steps(150);
  EXPECT_NEAR(rb->transform()->position().y, 0.0f, 0.05f);
}
