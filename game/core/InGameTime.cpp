/*
 * Adds real time, scaled by SpeedOfTime and GameStat::TimeModifer, to GameStat::CurSeconds every
 * frame, then derives the hour, the minutes and, in the normal sky mode, the sun angle from that
 * one number. A changed hour leads to NewHour. PassHour only stores a request; the following
 * updates work it off in FastForward, which holds GameStat::TimeStat at kPassing so that Update
 * leaves the time scale alone meanwhile.
 */
#include "game/core/InGameTime.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "game/core/GameStat.h"
#include "game/core/TarnelCore.h"

using namespace engine;

void Happening::Reflect(TypeBuilder<Happening>& t) {
  t.Field("ActivationChance", &Happening::ActivationChance);
  t.Field("DeactivationChance", &Happening::DeactivationChance);
  t.Field("ActiveObject", &Happening::ActiveObject);
}
TARNEL_IMPLEMENT(Happening, "Happening")

void InGameTime::Reflect(TypeBuilder<InGameTime>& t) {
  RegisterEnum<ModeT>("ModeT", {{"SameAsTime", ModeT::SameAsTime}, {"FastMovement", ModeT::FastMovement}});
  t.Field("SpeedOfTime", &InGameTime::SpeedOfTime);
  t.Field("FreeCamera", &InGameTime::FreeCamera);
  t.Field("Sun", &InGameTime::Sun);
  t.Field("Happenings", &InGameTime::Happenings);
  t.Field("PrevHour", &InGameTime::PrevHour);
  t.Field("RandomVal", &InGameTime::RandomVal);
  t.Static("SkyMovementMode", &InGameTime::SkyMovementMode);
  t.Static("SkyMoveTime", &InGameTime::SkyMoveTime);
  t.Static("TimeModLeft", &InGameTime::TimeModLeft);
  t.Static("SunLightIntensity", &InGameTime::SunLightIntensity);
}
TARNEL_IMPLEMENT(InGameTime, "InGameTime")

namespace {
constexpr int kMenuPause = -2;
constexpr int kPassing = 3;  // GameStat::TimeStat while hours pass

bool On(const Component* c) {
  return c && c->enabled() && c->gameObject()->activeInHierarchy();
}
}  // namespace

void InGameTime::PassHour(int Hours, int TimeScale) {
  TimeModLeft = static_cast<float>(Hours) * 3600;
  GameStat::TimeModifer = static_cast<float>(TimeScale);
}

float InGameTime::IntensityAt(float s) {
  // The ramps meet the full value at their ends: 10 gives 10 * 5 / 100 = 0.5, 170 gives 10 * -5 /
  // 100 + 1 = 0.5, and 20 and 160 themselves fall through to 1.
  if (s > 0 && s < 20) return s * 5 / 100;
  if (s > 160 && s < 180) return (s - 160) * -5 / 100 + 1;
  // Exactly on the horizon is dark too, not a one-frame flash of full sun at 06:00.
  if (s >= 180 || s <= 0) return 0;
  return 1;
}

void InGameTime::Start() {
  if (!Sun) Sun = GameObject::Find("Sun");
  if (Sun) {
    SunT = Sun->transform();
    SunLight = Sun->GetComponent<Light>();
  }
  NewHour();
}

void InGameTime::NewHour() {
  // Both may end a little below 0 and then stop falling.
  if (GameStat::PlayerWater > 0) GameStat::PlayerWater -= GameStat::WaterLostMod;
  if (GameStat::PlayerFood > 0) GameStat::PlayerFood -= 0.5f;
  const size_t n = std::min(Happenings.size(), GameStat::ActiveHappenings.size());
  for (size_t i = 0; i < n; ++i) {
    // The same seed before every draw: all happenings of one hour see the same number.
    Random::InitState(Time::Current().frameCount);
    RandomVal = Random::Range(0, 100);
    int& active = GameStat::ActiveHappenings[i];
    const Happening& h = Happenings[i];
    // One draw serves both directions: at 30, an inactive happening with an ActivationChance of 50
    // starts, and an active one with a DeactivationChance of 20 goes on.
    if (active != 0) {
      if (RandomVal < h.DeactivationChance) active = 0;
    } else if (RandomVal < h.ActivationChance) {
      active = 1;
    }
    // Set even when nothing changed, so that the objects of a level just started match
    // GameStat::ActiveHappenings.
    if (h.ActiveObject) h.ActiveObject->SetActive(active != 0);
  }
}

void InGameTime::FastForward(float dt) {
  Camera* player = TarnelCore::PlayerCamera.get();
  Camera* free = FreeCamera.get();
  if (TimeModLeft > 0) {
    // The same product that Update added to CurSeconds. With SpeedOfTime 10 and dt 0.02,
    // PassHour(2, 100) asks for 7200 seconds and each frame takes off 20, so the wait lasts about
    // 360 frames.
    TimeModLeft -= dt * GameStat::TimeModifer * static_cast<float>(SpeedOfTime);
    GameStat::TimeStat = kPassing;
    if (free && !On(free)) {
      free->gameObject()->SetActive(true);
      free->SetEnabled(true);
    }
    if (On(player)) player->SetEnabled(false);
    return;
  }
  // Only the end of a fast-forward resets TimeStat here; a 0 set for a conversation stays.
  if (GameStat::TimeStat == kPassing) GameStat::TimeStat = 1;
  if (On(free)) free->SetEnabled(false);
  if (player && !player->enabled()) player->SetEnabled(true);
  GameStat::TimeModifer = 1;
}

void InGameTime::Update() {
  const float dt = Time::Current().deltaTime;
  GameStat::CurSeconds += dt * static_cast<float>(SpeedOfTime) * GameStat::TimeModifer;
  if (GameStat::TimeStat != kPassing) {
    // A conversation comes before the menu; at kMenuPause neither value is written, so the pause
    // keeps its own.
    if (GameStat::ConvState != 0) {
      Time::Current().timeScale = 0;
      GameStat::TimeStat = 0;
    } else if (GameStat::MenState != kMenuPause) {
      Time::Current().timeScale = 1;
      GameStat::TimeStat = 1;
    }
  }
  FastForward(dt);
  // Rolled over before the hour is taken, so Hour stays below 24.
  if (GameStat::CurSeconds >= kDay) {
    GameStat::CurSeconds = 0;  // the excess is dropped
    GameStat::Day += 1;
  }
  const int seconds = static_cast<int>(GameStat::CurSeconds);
  GameStat::Hour = seconds / 3600;
  // At 45000 seconds the hour is 12 and the minutes are 750 - 720 = 30.
  GameStat::CurMinutes = seconds / 60 - GameStat::Hour * 60;
  if (GameStat::Hour != PrevHour) {
    PrevHour = GameStat::Hour;
    NewHour();
  }
  if (SkyMovementMode == ModeT::SameAsTime) {
    // One degree is 240 seconds: 21600 (06:00) gives 0, 43200 (noon) gives 90, 64800 gives 180.
    GameStat::SunPosition = GameStat::CurSeconds / 240 - 90;
  } else {
    SkyMoveTime += dt * 10000;
    GameStat::SunPosition = SkyMoveTime / 240 - 90;
  }
  SunLightIntensity = GameStat::RegionName == "Dungeon" ? 0 : IntensityAt(GameStat::SunPosition);
  if (SunLight) SunLight->intensity = SunLightIntensity;
  if (SunT) SunT->SetEulerAngles(Vector3(GameStat::SunPosition, 0, 0));
}
