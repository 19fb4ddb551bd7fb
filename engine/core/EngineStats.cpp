/*
 * Averages the time between frame starts over a ring of samples and holds the draw count it is
 * given. A running sum is kept beside the ring, so reading a figure needs no loop. The state is a
 * Core slot of the context and starts afresh after a Reset.
 */
#include "engine/core/EngineStats.h"

#include <array>

#include "engine/core/EngineContext.h"

namespace engine {

namespace {
struct State {
  std::array<float, EngineStats::kWindow> seconds{};  // a ring of the last frame times
  int count = 0, next = 0;
  double sum = 0;
  bool started = false;
  std::chrono::steady_clock::time_point last;
  int draws = 0;
};
State& state() {
  return EngineContext::Get<State>(StateLayer::Core);
}
}  // namespace

void EngineStats::Reflect(TypeBuilder<EngineStats>& t) {
  t.StaticProperty("fps", &EngineStats::Fps);
  t.StaticProperty("frameMs", &EngineStats::FrameMs);
  t.StaticProperty("draws", &EngineStats::Draws);
}
TARNEL_IMPLEMENT(EngineStats, "engine")

float EngineStats::Fps() {
  const State& s = state();
  // 60 samples that sum to 1.2 s give 50.
  return s.sum > 0 ? static_cast<float>(s.count / s.sum) : 0.f;
}

float EngineStats::FrameMs() {
  const State& s = state();
  return s.count > 0 ? static_cast<float>(s.sum / s.count * 1000) : 0.f;
}

int EngineStats::Draws() {
  return state().draws;
}

void EngineStats::FrameStarted(std::chrono::steady_clock::time_point now) {
  State& s = state();
  // The first call has no earlier start to measure from, so it only sets last.
  if (s.started) {
    const float dt = std::chrono::duration<float>(now - s.last).count();
    // In a full ring, next is the oldest sample; it leaves the sum before being overwritten.
    if (s.count == kWindow) s.sum -= s.seconds[static_cast<size_t>(s.next)];
    else ++s.count;
    s.seconds[static_cast<size_t>(s.next)] = dt;
    s.sum += dt;
    s.next = (s.next + 1) % kWindow;
  }
  s.started = true;
  s.last = now;
}

void EngineStats::SetDraws(int draws) {
  state().draws = draws;
}

}  // namespace engine
