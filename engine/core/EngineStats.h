#pragma once
// How fast the engine runs, measured by itself: the console reads "engine.fps", "engine.frameMs" and
// "engine.draws", the frame-rate readout shows them, so tests and benchmarks need no outside clock.
#include <chrono>

#include "engine/core/TypeRegistry.h"

namespace engine {

struct EngineStats {
  TARNEL_RECORD(EngineStats)

  static constexpr int kWindow = 60;  // frames the figures are averaged over

  // Frames a second and the mean frame time over the last kWindow frames (0 before the second frame).
  static float Fps();
  static float FrameMs();
  // Draw calls the renderer made for the last frame, shadows included.
  static int Draws();

  // The engine calls this as each frame starts; the time between two starts is one frame.
  static void FrameStarted(std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now());
  static void SetDraws(int draws);
};

}  // namespace engine
