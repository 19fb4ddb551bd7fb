// Movers: the easing swing, the spin toggle and its lock, the popup, and a walker blocked ahead.
#include <cmath>

#include "engine/core/Random.h"
#include "game/creatures/Movers.h"
#include "tests/unit/creatures/CreaturesFixture.h"

using namespace engine;

namespace {
using Movers = CreaturesTest;
}

// FromTo.x is the present angle and FromTo.y the goal, here 30 - 90 = -60. A frame covers dt times
// what is left: 90 * 0.1 = 9, so 30 becomes 21.
TEST_F(Movers, SwingEasesTowardsNinetyDegreesDownWithoutOvershooting) {
  GameObject* lid = GameObject::Create("Lid");
  lid->transform()->SetEulerAngles(Vector3(30, 0, 0));
  auto* m = lid->AddComponent<Motion>();
  Frames(1, 0.1f);
  lid->SendMessage("Move90Deg");
  Frames(1, 0.1f);
  EXPECT_NEAR(m->FromTo.x, 21, 1e-4) << "a tenth of the 90 left";
  float left = m->FromTo.x - m->FromTo.y;
  // What is left shrinks by a factor of 0.9 a frame, so it stays above 0. After 101 frames it is
  // about 0.002, inside the tolerance of 0.01.
  for (int i = 0; i < 100; ++i) {
    Frames(1, 0.1f);
    const float now = m->FromTo.x - m->FromTo.y;
    ASSERT_GT(now, 0);
    ASSERT_LT(now, left);
    left = now;
  }
  EXPECT_NEAR(m->FromTo.x, -60, 0.01f);
  const Vector3 e = lid->transform()->eulerAngles();
  // Angles may be read back as 300 instead of -60. Their cosines are equal, so either form passes.
  EXPECT_NEAR(std::cos(glm::radians(e.x)), std::cos(glm::radians(-60.f)), 1e-3);
}

TEST_F(Movers, SpinTogglesOncePerHundredFramesAndRampsAtTenPerSecond) {
  GameObject* fan = GameObject::Create("Fan");
  fan->SetActive(false);
  auto* s = fan->AddComponent<SimpleMoving>();
  s->Move = SimpleMoving::Motion::Rotation;
  s->RotateAroundSpeed = 20;
  fan->SetActive(true);
  Seconds(1, 0.125f);
  EXPECT_FLOAT_EQ(s->StartRotTime, 10);
  // 16 more frames would add 20 to the 10 reached, but RotateAroundSpeed caps the speed at 20.
  Seconds(2, 0.125f);
  EXPECT_FLOAT_EQ(s->StartRotTime, 20) << "held at the top speed";
  fan->SendMessage("Trigger");
  fan->SendMessage("Trigger");
  EXPECT_FALSE(s->On) << "the second toggle came within the lock";
  Seconds(1, 0.125f);
  EXPECT_FLOAT_EQ(s->StartRotTime, 10);
  // With the 8 frames above this makes 100 since the accepted toggle. The lock counts frames, not
  // seconds.
  Frames(92, 0.125f);
  fan->SendMessage("Trigger");
  EXPECT_TRUE(s->On) << "100 frames later a toggle is taken again";
  EXPECT_FLOAT_EQ(s->StartRotTime, 0) << "run down and not below 0";
}

TEST_F(Movers, PopupRisesFromFiveBelow) {
  GameObject* g = GameObject::Create("Grave");
  g->SetActive(false);
  g->transform()->SetPosition(Vector3(1, 2, 3));
  auto* s = g->AddComponent<SimpleMoving>();
  s->Move = SimpleMoving::Motion::Popup;
  s->RotateAroundSpeed = 2;
  g->SetActive(true);
  Frames(1, 0.125f);
  // It starts at 2 - 5 = -3, and RotateAroundSpeed serves as the rate of the rise: 2 * 0.125 =
  // 0.25, a quarter of the 5 units.
  EXPECT_NEAR(g->transform()->position().y, -3 + 5 * 0.25f, 1e-4) << "a quarter of the way in the first frame";
  Seconds(6, 0.125f);
  EXPECT_NEAR(g->transform()->position().y, 2, 1e-3);
}

TEST_F(Movers, WalkerCreepsWhileBlockedAndAcceleratesWhenClear) {
  GameStat::PlayerHP = 100;
  Box("Ground", Vector3(0, -0.5f, 0), Vector3(40, 1, 40));
  GameObject* wall = Box("Wall", Vector3(0, 1, 0.9f), Vector3(4, 4, 0.2f));  // 0.8 ahead
  GameObject* mark = GameObject::Create("Goal");
  mark->transform()->SetPosition(Vector3(0, 0, 10));
  GameObject* w = GameObject::Create("Walker");
  w->SetActive(false);
  w->transform()->SetPosition(Vector3(0, 1, 0));
  w->AddComponent<CharacterController>()->SetHeight(2);
  auto* walker = w->AddComponent<PontAndClick>();
  walker->Speed = 3;
  walker->CurrWaypoint = mark->transform();
  w->SetActive(true);
  for (int i = 0; i < 30; ++i) {
    Frames(1);
    // One frame of acceleration is 2/60. Without the restart, 30 blocked frames would have built
    // the speed up to 1.
    ASSERT_LE(walker->MovingSpeed, 2.f / 60 + 1e-5f) << "restarts from 0 every frame";
  }
  Destroy(wall);
  Seconds(1);
  EXPECT_NEAR(walker->MovingSpeed, 2, 0.1f) << "2 units a second, each second";
  Seconds(4);
  // Height is multiplied out of the walker's position, because the goal lies on the floor and the
  // walker's centre is above it.
  EXPECT_LT(Math::Distance(w->transform()->position() * Vector3(1, 0, 1), Vector3(0, 0, 10)), 0.6f);
}
