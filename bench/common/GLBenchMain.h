#pragma once
// The main of a benchmark that draws: a display (Xvfb when there is none), a 1280 x 720 window without
// vsync, the registered benchmarks run, the window closed. `prepare` runs before the window opens.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench/common/Xvfb.h"
#include "engine/core/Debug.h"
#include "engine/render/Render.h"
#include "engine/render/Window.h"

namespace bench {

inline int RunGLBenchmarks(int argc, char** argv, void (*prepare)() = nullptr) {
  RunUnderXvfbWithoutDisplay(argc, argv);
  engine::Debug::SetConsoleOutput(false);
  if (prepare) prepare();
  if (!engine::Render::Initialize(false, 1280, 720)) {
    std::fprintf(stderr, "%s\n", engine::Render::LastError().c_str());
    return 1;
  }
  engine::Window::SetVSync(false);  // measure drawing, not the display's refresh
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  engine::Render::Shutdown();
  return 0;
}

}  // namespace bench
