#pragma once
// Where a frame's drawing time goes, pass by pass. With TARNEL_PASS_TIMES set, each pass is finished
// before the next starts (glFinish: the software rasteriser's threads then work on that pass alone) and
// the mean of each is printed every 120 frames. Off, it costs one branch per pass.
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include <epoxy/gl.h>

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
  void EndFrame() {
    if (!on_ || ++frames_ < 120) return;
    static const char* const kNames[kCount] = {"shadows", "depth", "opaque", "fogged", "sky",
                                               "blended", "compose", "canvas", "swap"};
    double total = 0;
    for (double v : ms_) total += v;
    std::fprintf(stderr, "pass ms:");
    for (int i = 0; i < kCount; ++i) {
      std::fprintf(stderr, " %s %.2f", kNames[i], ms_[i] / frames_);
      ms_[i] = 0;
    }
    std::fprintf(stderr, " | %.2f\n", total / frames_);
    frames_ = 0;
  }

 private:
  GLPassTimer() : on_(std::getenv("TARNEL_PASS_TIMES") != nullptr) {}
  bool on_;
  int frames_ = 0;
  double ms_[kCount] = {};
  std::chrono::steady_clock::time_point last_;
};

}  // namespace engine::render_backend
