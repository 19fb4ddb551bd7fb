#pragma once
// Where a frame's drawing time goes, pass by pass. With TARNEL_PASS_TIMES set, each pass is finished
// before the next starts (glFinish: the software rasteriser's threads then work on that pass alone) and
// the mean of each is printed every 120 frames. Off, it costs one branch per pass.
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include <epoxy/gl.h>

#include "engine/render/backend/RenderBackend.h"

namespace engine::render_backend {

class GLPassTimer {
 public:
  enum Pass { kShadows, kDepth, kOpaque, kFogged, kSky, kBlended, kCompose, kCanvas, kSwap, kCount };

  static GLPassTimer& Get() {
    static GLPassTimer t;
    return t;
  }
  bool on() const { return on_; }
  // The time since the last mark (or the frame's start) goes to pass p.
  void Mark(Pass p) {
    if (!on_) return;
    glFinish();
    const auto now = std::chrono::steady_clock::now();
    ms_[p] += std::chrono::duration<double, std::milli>(now - last_).count();
    last_ = now;
  }
  void Start() {
    if (!on_) return;
    glFinish();
    last_ = std::chrono::steady_clock::now();
  }
  // The frame's counts, printed as means beside the times.
  void EndFrame(const FrameStats& stats) {
    if (!on_) return;
    draws_ += stats.drawCalls;
    depthDraws_ += stats.depthDraws;
    instances_ += stats.instances;
    tiles_ += stats.shadowTilesDrawn;
    if (++frames_ < 120) return;
    static const char* const kNames[kCount] = {"shadows", "depth", "opaque", "fogged", "sky",
                                               "blended", "compose", "canvas", "swap"};
    double total = 0;
    for (double v : ms_) total += v;
    std::fprintf(stderr, "pass ms:");
    for (int i = 0; i < kCount; ++i) {
      std::fprintf(stderr, " %s %.2f", kNames[i], ms_[i] / frames_);
      ms_[i] = 0;
    }
    std::fprintf(stderr, " | %.2f | draws %d (depth %d) objects %d shadow tiles %.2f\n", total / frames_,
                 draws_ / frames_, depthDraws_ / frames_, instances_ / frames_, tiles_ / frames_);
    frames_ = draws_ = depthDraws_ = instances_ = 0;
    tiles_ = 0;
  }

 private:
  GLPassTimer() : on_(std::getenv("TARNEL_PASS_TIMES") != nullptr) {}
  bool on_;
  int frames_ = 0, draws_ = 0, depthDraws_ = 0, instances_ = 0;
  double tiles_ = 0;
  double ms_[kCount] = {};
  std::chrono::steady_clock::time_point last_;
};

}  // namespace engine::render_backend
