#pragma once
#include <cstdint>

namespace engine {

// Frame timing. The engine writes these at the start of each frame; game code reads them and may set
// timeScale. One record, kept in the engine context: Time::Current().deltaTime.
struct Time {
  float deltaTime = 0;  // real frame time x timeScale
  float unscaledDeltaTime = 0;
  float timeScale = 1;
  float time = 0;  // scaled seconds since start
  float unscaledTime = 0;
  float fixedDeltaTime = 0.02f;  // physics runs at 50 Hz
  int frameCount = 0;

  // The running engine's record.
  static Time& Current();

  // Local date and time counted in 100-nanosecond ticks since the first day of year 1.
  static int64_t LocalTicks();
  // Pins the local clock (for reproducible runs); it then advances with the unscaled frame time.
  static void PinClock(int64_t ticks);
  static void UnpinClock();
  static bool ClockPinned();
  // Parses "YYYY-MM-DDTHH:MM:SS" into ticks; returns false on bad text.
  static bool ParseClock(const char* text, int64_t& ticks);
  // Called by the engine once per frame.
  static void AdvanceClock(float unscaledSeconds);

 private:
  bool pinned_ = false;
  int64_t pinnedTicks_ = 0;
  double pinnedFraction_ = 0;  // sub-tick remainder of the advances
};

}  // namespace engine
