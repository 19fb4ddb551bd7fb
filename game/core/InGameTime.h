#pragma once
// The in-game clock: advances the time of day, rolls hours and days over, drains food and water every
// game hour, switches the hourly happenings, keeps the engine's time scale in step with dialogs and
// the pause menu, fast-forwards hours behind a free camera, and turns and dims the sun. Its state
// lives in GameStat and in class-wide fields, so the clock carries on across levels.
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Camera;
class Light;
}  // namespace engine

// How the sun moves: with the clock, or in a sweep of its own (the story switches it).
enum class ModeT { SameAsTime = 0, FastMovement = 1 };

// An hourly random switch; happening i is GameStat::ActiveHappenings[i].
struct Happening {
  TARNEL_RECORD(Happening)
  int ActivationChance = 0;                         // percent
  int DeactivationChance = 0;                       // percent
  engine::Handle<engine::GameObject> ActiveObject;  // shown while the happening is active
};

class InGameTime : public engine::Component {
  TARNEL_COMPONENT(InGameTime, engine::Component)

 public:
  static constexpr float kDay = 86400;
  static constexpr int kHappenings = 10;

  int SpeedOfTime = 10;  // game seconds per real second
  engine::Handle<engine::Camera> FreeCamera;
  engine::Handle<engine::GameObject> Sun;  // unset: the object named "Sun"
  engine::Handle<engine::Light> SunLight;
  engine::Handle<engine::Transform> SunT;
  std::vector<Happening> Happenings = std::vector<Happening>(kHappenings);
  int PrevHour = 0;
  int RandomVal = 0;

  static inline ModeT SkyMovementMode = ModeT::SameAsTime;
  static inline float SkyMoveTime = 0;
  static inline float TimeModLeft = 0;  // game seconds of fast-forward still to run
  static inline float SunLightIntensity = 1;

  // Lets Hours game hours pass TimeScale times faster, the free camera shown meanwhile.
  static void PassHour(int Hours, int TimeScale);
  // The hourly step: thirst, hunger and the happenings.
  void NewHour();
  // Sun light for a sun angle in degrees: up from 0 to 20, full until 160, down until 180, dark on and below
  // the horizon.
  static float IntensityAt(float SunAngle);

  void Start() override;
  void Update() override;

 private:
  void FastForward(float dt);
};
