/*
 * Checks the number rules that game code relies on: the bounds and repeatability of random
 * numbers, turning Euler degrees into quaternions and back, and reading and pinning the clock. The
 * random generator and the clock keep state between calls, so the random tests seed first and the
 * clock test unpins at its end.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

using namespace engine;

TEST(Random, IntRangesExcludeTheUpperBoundAndFloatRangesIncludeBoth) {
  Random::InitState(7);
  // With 20000 draws from three values, both ends turn up unless the range itself is wrong, and
  // the fixed seed makes each run draw the same.
  bool sawLow = false, sawHigh = false;
  for (int i = 0; i < 20000; ++i) {
    const int v = Random::Range(0, 3);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 3);
    const float f = Random::Range(-1.f, 1.f);
    ASSERT_GE(f, -1.f);
    ASSERT_LE(f, 1.f);
    sawLow |= v == 0;
    sawHigh |= v == 2;
  }
  EXPECT_TRUE(sawLow && sawHigh);
  EXPECT_EQ(Random::Range(5, 5), 5);
  EXPECT_EQ(Random::Range(5, 2), 5) << "an empty range gives the lower bound";
  EXPECT_EQ(Random::Range(-3, -2), -3);
  EXPECT_FLOAT_EQ(Random::Range(2.f, 2.f), 2.f);
}

TEST(Random, ASeedGivesTheSameNumbersOnEveryMachine) {
  // The expected values fix both the generator and the way Range maps its output. The float at the
  // end continues the same sequence, so it depends on exactly six draws coming before it.
  Random::InitState(12345);
  std::vector<int> got;
  for (int i = 0; i < 6; ++i) got.push_back(Random::Range(0, 1000000));
  EXPECT_EQ(got, (std::vector<int>{788716, 367756, 115199, 799970, 364589, 567041}));
  EXPECT_FLOAT_EQ(Random::Range(0.f, 1.f), 0.450995624f);
}

TEST(Random, SameSeedSameSequence) {
  Random::InitState(12345);
  std::vector<int> a;
  for (int i = 0; i < 8; ++i) a.push_back(Random::Range(0, 1000000));
  Random::InitState(12345);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(Random::Range(0, 1000000), a[static_cast<size_t>(i)]);
  Random::InitState(12346);
  EXPECT_NE(Random::Range(0, 1000000), a[0]);
}

TEST(Math, EulerRoundTripAndRange) {
  // The inputs go outside 0 to 360 on purpose: -10 is the same pitch as 350, and 725 comes down to
  // 5. Pitches of 89 and 271 lie one degree from straight down and straight up, where yaw and roll
  // nearly merge.
  const Vector3 cases[] = {{10, 20, 30}, {-10, 350, 725}, {0, 180, 0}, {89, 0, 0}, {271, 45, 12}};
  for (const Vector3& c : cases) {
    const Quaternion q = Math::FromEuler(c);
    const Vector3 e = Math::ToEuler(q);
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(e[i], 0.f);
      EXPECT_LT(e[i], 360.f);
    }
    const Quaternion back = Math::FromEuler(e);
    // The angles may come back as a different triple, so rotations are compared. The dot product
    // of equal rotations is 1 or -1, since q and -q turn alike.
    EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.f, 1e-5) << c.x << " " << c.y << " " << c.z;
  }
  // Yaw turns forward (+Z) towards right (+X); pitch turns it down.
  const Vector3 f = Math::FromEuler(Vector3(0, 90, 0)) * Vector3(0, 0, 1);
  EXPECT_NEAR(f.x, 1, 1e-5);
  const Vector3 d = Math::FromEuler(Vector3(90, 0, 0)) * Vector3(0, 0, 1);
  EXPECT_NEAR(d.y, -1, 1e-5);
}

TEST(Time, ClockParsesAndPins) {
  int64_t t = 0;
  ASSERT_TRUE(Time::ParseClock("2026-01-01T12:00:00", t));
  EXPECT_EQ(t, 639028656000000000LL);  // ticks of 2026-01-01 12:00 since year 1
  // Each of these has the right form but a month, day or hour that does not exist; 2025 is no leap
  // year, and hours end at 23.
  for (const char* bad : {"2026-13-01T00:00:00", "2026-02-30T00:00:00", "2026-04-31T12:00:00",
                          "2025-02-29T00:00:00", "2026-01-01T24:00:00"})
    EXPECT_FALSE(Time::ParseClock(bad, t)) << bad;
  EXPECT_TRUE(Time::ParseClock("2024-02-29T00:00:00", t)) << "a leap day";
  EXPECT_FALSE(Time::ParseClock("yesterday", t));
  ASSERT_TRUE(Time::ParseClock("2026-01-01T00:00:00", t));
  Time::PinClock(t);
  Time::AdvanceClock(1.5f);
  // A tick is 100 nanoseconds, so 1.5 s is 15,000,000 ticks.
  EXPECT_EQ(Time::LocalTicks(), t + 15000000);
  Time::AdvanceClock(std::nanf(""));
  Time::AdvanceClock(INFINITY);
  EXPECT_EQ(Time::LocalTicks(), t + 15000000) << "a frame time that is no number moves nothing";
  // The pinned time is shared state and would otherwise stay in force for later tests.
  Time::UnpinClock();
}
