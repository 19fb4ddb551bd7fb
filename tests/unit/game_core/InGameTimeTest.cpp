/*
 * Checks the game clock by running engine frames of a chosen length and reading what they leave in
 * the GameStat statics, the global time scale, cameras, lights and scene objects. The fixture
 * resets that shared state and installs an empty scene before each test, because statics outlive a
 * scene. A typical test sets the time of day, lets one zero-length frame absorb the start-up
 * steps, then changes its inputs and runs the frames it measures.
 */
#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "game/core/GameCore.h"
#include "game/core/GameStat.h"
#include "game/core/InGameTime.h"
#include "game/core/TarnelCore.h"

using namespace engine;

namespace {

class Clock : public ::testing::Test {
 protected:
  // Lives in the installed scene. Only StartAt sets it, so it stays null in tests that add the
  // component themselves.
  InGameTime* clock = nullptr;

  void SetUp() override {
    Debug::SetConsoleOutput(false);
    RegisterGameCoreTypes();
    // The engine takes over the raw pointer, so the fixture keeps nothing to delete.
    Engine::InstallScene(new Scene("Level"));
    GameStat::ConvState = 0;
    GameStat::MenState = 0;
    GameStat::TimeStat = 1;
    GameStat::TimeModifer = 1;
    GameStat::WaterLostMod = 1;
    GameStat::RegionName.clear();
    GameStat::ActiveHappenings.fill(0);
    InGameTime::TimeModLeft = 0;
    InGameTime::SkyMovementMode = ModeT::SameAsTime;
    TarnelCore::PlayerCamera = nullptr;
    Time::Current().timeScale = 1;
  }
  void TearDown() override {
    Engine::InstallScene(nullptr);
    // The time scale is global and the dialog test drives it to 0, which would freeze the tests
    // that run after it.
    Time::Current().timeScale = 1;
  }
  // A clock that has had its first frame at the given time, so the next frames start clean.
  void StartAt(float seconds) {
    // The time must be in place before the first frame, because that frame already takes hourly
    // steps for the hour it finds. Food and water are set to 50 afterwards, so those steps do not
    // show in a test's expected amounts.
    GameStat::CurSeconds = seconds;
    clock = GameObject::Create("Clock")->AddComponent<InGameTime>();
    Engine::RunFrame(0);
    GameStat::PlayerWater = GameStat::PlayerFood = 50;
  }
};

// Midnight traced: 86399.9 + 0.05 * 10 passes 86400, so the day becomes 1, the hour 0, and one
// hourly step takes 1 water and 0.5 food. In the dry region 7199 + 2 reaches hour 2; the loss
// factor of 10 applies to water only, giving 0.5 - 10 = -9.5 and 0.2 - 0.5 = -0.3. A step may
// therefore end below zero, but an amount that is already negative is not lowered further.
TEST_F(Clock, HoursAndDaysRollOverAndEachHourCostsFoodAndWater) {
  struct Case {
    const char* what;
    float seconds, water, food, lost;
    float frame;  // real seconds; the clock runs 10 game seconds per real one
    int day, hour;
    float waterAfter, foodAfter;
  };
  const Case cases[] = {
      {"midnight", 86399.9f, 50, 50, 1, 0.05f, 1, 0, 49, 49.5f},
      {"a plain hour", 3599.5f, 50, 50, 1, 0.1f, 0, 1, 49, 49.5f},
      {"within the hour", 3000, 50, 50, 1, 0.1f, 0, 0, 50, 50},
      {"a dry region", 7199, 0.5f, 0.2f, 10, 0.2f, 0, 2, -9.5f, -0.3f},
      {"nothing left to lose", 10799, -9.5f, -0.3f, 10, 0.2f, 0, 3, -9.5f, -0.3f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine::InstallScene(new Scene("Level"));
    // The day is a static that a new scene does not reset, so every case has to start it again
    // from 0.
    GameStat::Day = 0;
    StartAt(c.seconds);
    // These follow StartAt because it overwrites both amounts with 50.
    GameStat::PlayerWater = c.water;
    GameStat::PlayerFood = c.food;
    GameStat::WaterLostMod = c.lost;
    Engine::RunFrame(c.frame);
    EXPECT_EQ(GameStat::Day, c.day);
    EXPECT_EQ(GameStat::Hour, c.hour);
    EXPECT_FLOAT_EQ(GameStat::PlayerWater, c.waterAfter);
    EXPECT_FLOAT_EQ(GameStat::PlayerFood, c.foodAfter);
    if (c.day) {
      EXPECT_EQ(GameStat::CurSeconds, 0) << "the excess is dropped";
    }
  }
  // This is 14399 seconds, or 03:59:59. The minutes must be cut down to 59 within the hour,
  // neither rounded up to 60 nor counted from midnight as 239.
  GameStat::CurSeconds = 3 * 3600 + 59 * 60 + 59;
  Engine::RunFrame(0);
  EXPECT_EQ(GameStat::CurMinutes, 59);
}

TEST_F(Clock, EnteringALevelCostsAnHourUnlessItIsMidnight) {
  for (const auto& [seconds, water] : {std::pair{43200.f, 48.f}, std::pair{0.f, 49.f}}) {
    Engine::InstallScene(new Scene("Level"));
    // Set before the clock's first frame, unlike in StartAt, so the cost of entering stays
    // visible: noon takes two steps, 50 to 48, and midnight one, 50 to 49.
    GameStat::PlayerWater = 50;
    GameStat::CurSeconds = seconds;
    GameObject::Create("Clock")->AddComponent<InGameTime>();
    Engine::RunFrame(0);
    EXPECT_EQ(GameStat::PlayerWater, water) << "the first frame's step, and the first update's unless hour 0";
  }
}

TEST_F(Clock, PassingAnHourRunsFastBehindTheFreeCamera) {
  GameObject* player = GameObject::Create("MainCamera");
  auto* playerCam = player->AddComponent<Camera>();
  TarnelCore::PlayerCamera = playerCam;
  GameObject* freeGo = GameObject::Create("FreeCamera");
  auto* freeCam = freeGo->AddComponent<Camera>();
  // The object starts inactive, so the test can tell that the clock switches on the object as well
  // as the camera component.
  freeGo->SetActive(false);
  StartAt(10.5f * 3600);
  // Possible only after StartAt, which creates the clock.
  clock->FreeCamera = freeCam;

  // At 50 times the usual 10 game seconds per real second, one hour takes 3600 / 500 = 7.2 real
  // seconds. Starting at 10:30 it ends at 11:30, and the remaining frames run at normal speed.
  InGameTime::PassHour(1, 50);
  Engine::RunFrame(0.1f);
  EXPECT_EQ(GameStat::TimeStat, 3);
  EXPECT_TRUE(freeGo->activeSelf() && freeCam->enabled());
  EXPECT_FALSE(playerCam->enabled());
  for (int i = 0; i < 74; ++i) Engine::RunFrame(0.1f);  // 7.2 s, and a little more
  EXPECT_EQ(GameStat::TimeStat, 1);
  EXPECT_EQ(GameStat::TimeModifer, 1);
  EXPECT_EQ(GameStat::Hour, 11);
  EXPECT_NEAR(GameStat::CurMinutes, 31, 1);
  EXPECT_FALSE(freeCam->enabled());
  EXPECT_TRUE(playerCam->enabled());
  EXPECT_EQ(GameStat::PlayerWater, 49) << "one hourly step, at 11:00";
}

TEST_F(Clock, DialogsStopTimeAndThePauseMenuKeepsItStopped) {
  StartAt(43200);
  GameStat::ConvState = 2;
  Engine::RunFrame(0.1f);
  EXPECT_EQ(Time::Current().timeScale, 0);
  EXPECT_EQ(GameStat::TimeStat, 0);
  // Taken after the first dialog frame, so the check covers the time from the second frame on.
  const float stopped = GameStat::CurSeconds;
  Engine::RunFrame(0.1f);
  EXPECT_EQ(GameStat::CurSeconds, stopped) << "no game time passes in a dialog";
  GameStat::ConvState = 0;
  // The dialog closes and the pause menu opens before the same frame, so that frame has to choose
  // between restarting time and keeping it stopped.
  GameStat::MenState = -2;
  Engine::RunFrame(0.1f);
  EXPECT_EQ(Time::Current().timeScale, 0) << "the pause menu keeps it";
  GameStat::MenState = 0;
  Engine::RunFrame(0.1f);
  EXPECT_EQ(Time::Current().timeScale, 1);
  EXPECT_EQ(GameStat::TimeStat, 1);
}

TEST_F(Clock, TheSunFollowsTheClockAndDims) {
  struct Case {
    float angle, intensity;
  };
  // The light ramps over 20 degrees at each end of the half circle: 10 / 20 and (180 - 170) / 20
  // both give 0.5. Angles below 0 or above 180 are night and give 0.
  for (const Case c : {Case{-90, 0}, Case{0, 0}, Case{10, 0.5f}, Case{20, 1}, Case{90, 1}, Case{160, 1},
                       Case{170, 0.5f}, Case{180, 0}, Case{250, 0}})
    EXPECT_FLOAT_EQ(InGameTime::IntensityAt(c.angle), c.intensity) << c.angle;

  // The light exists before the clock starts and is never handed to it, so the clock has to find
  // it by itself.
  GameObject* sun = GameObject::Create("Sun");
  auto* light = sun->AddComponent<Light>();
  StartAt(43200);
  EXPECT_FLOAT_EQ(GameStat::SunPosition, 90);
  EXPECT_FLOAT_EQ(light->intensity, 1);
  EXPECT_NEAR(sun->transform()->forward().y, -1, 1e-4) << "straight down at noon";
  GameStat::CurSeconds = 6 * 3600 + 1200;  // 06:20: a third of the way up
  Engine::RunFrame(0);
  // The sun is at 0 degrees at 06:00 and at 90 at noon, 15 degrees an hour. Twenty minutes make 5
  // degrees, and 5 / 20 is 0.25.
  EXPECT_NEAR(light->intensity, 0.25f, 1e-4);
  // Noon would give full light, so a zero here can come only from the region.
  GameStat::RegionName = "Dungeon";
  GameStat::CurSeconds = 43200;
  Engine::RunFrame(0);
  EXPECT_EQ(light->intensity, 0);
}

TEST_F(Clock, HappeningsSwitchByChanceAndShowTheirObjects) {
  StartAt(43200);
  // NewHour's draw is worked out beforehand by seeding the generator with the same number as the
  // frame count. The chances below are then set just at or above r, which tests both sides of the
  // comparison whatever r is.
  Time::Current().frameCount = 77;
  Random::InitState(77);
  const int r = Random::Range(0, 100);  // what every happening of this hour draws
  GameObject* ghost = GameObject::Create("Ghost");
  ghost->SetActive(false);
  clock->Happenings[0] = {r, 0, nullptr};      // r < r fails: stays off
  clock->Happenings[1] = {r + 1, 0, ghost};    // comes on, and its object with it
  clock->Happenings[2] = {0, 0, nullptr};      // already on and never off
  clock->Happenings[3] = {0, r + 1, nullptr};  // already on, goes off
  GameStat::ActiveHappenings = {0, 0, 1, 1, 0, 0, 0, 0, 0, 0};
  clock->NewHour();
  EXPECT_EQ(clock->RandomVal, r);
  EXPECT_EQ(GameStat::ActiveHappenings[0], 0);
  EXPECT_EQ(GameStat::ActiveHappenings[1], 1);
  EXPECT_TRUE(ghost->activeSelf());
  EXPECT_EQ(GameStat::ActiveHappenings[2], 1);
  EXPECT_EQ(GameStat::ActiveHappenings[3], 0);
  // A chance of 100 lies above every possible draw, so the happening must go off without the test
  // knowing the second draw.
  clock->Happenings[1] = {0, 100, ghost};
  clock->NewHour();
  EXPECT_FALSE(ghost->activeSelf());
}

TEST_F(Clock, SceneDataSetsTheSpeedAndTheHappenings) {
  std::vector<std::string> errors;
  auto scene = SceneLoader::LoadFromText("Level", R"({"objects": [
      {"name": "Ghost", "active": false},
      {"name": "Clock", "components": [{"type": "InGameTime", "SpeedOfTime": 20,
        "Happenings": [{"ActivationChance": 100, "ActiveObject": "Ghost"}]}]}]})",
                                         errors);
  ASSERT_TRUE(scene) << (errors.empty() ? "" : errors[0]);
  Engine::InstallScene(scene.release());
  auto* c = GameObject::Find("Clock")->GetComponent<InGameTime>();
  EXPECT_EQ(c->SpeedOfTime, 20);
  // A clock made in code has at least four entries, as the test above writes to index 3, so the
  // loaded list must replace the default one and not extend it.
  ASSERT_EQ(c->Happenings.size(), 1u);
  GameStat::CurSeconds = 43200;
  Engine::RunFrame(0);
  EXPECT_EQ(GameStat::ActiveHappenings[0], 1) << "a sure happening starts at the first hourly step";
  EXPECT_TRUE(GameObject::Find("Ghost")->activeSelf());
}

}  // namespace
