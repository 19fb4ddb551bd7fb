// Frame time of each shipped test scene as the game loads it, at 1280 x 720 with the GL renderer under
// Mesa's software rasteriser, at each quality level, standing where the scene puts the player and walking
// a few metres forward and back. Without a display the program runs itself under xvfb-run with two
// rasteriser threads (pin it to two cores with taskset to measure what a small laptop gets).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/Modules.h"
#include "bench/common/Goals.h"
#include "bench/common/Xvfb.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Render.h"
#include "engine/render/Window.h"

using namespace engine;

namespace {

const char* const kScenes[] = {"Sandbox", "MazeTest",      "CorridorTest", "Men",    "Bunker",
                               "Ending",  "Bunker_combat", "Abandoned",    "Forest", "BRealm"};
constexpr int kSceneCount = sizeof(kScenes) / sizeof(kScenes[0]);
const char* const kLevels[] = {"low", "default", "high"};
double gFrameMs[kSceneCount][3][2] = {};  // the last run of each case

void BM_Look(benchmark::State& state) {
  const char* scene = kScenes[state.range(0)];
  const char* level = kLevels[state.range(1)];
  const bool walk = state.range(2) != 0;
  QualitySettings::ResetDefaults();
  QualitySettings::ApplyLevel(level);
  if (!Engine::LoadScene(scene)) {
    state.SkipWithError("the scene does not load");
    return;
  }
  for (int i = 0; i < 30; ++i) Engine::RunFrame(1 / 60.f);  // uploads, streaming, the player settling
  Camera* cam = Camera::main();
  Transform* t = cam ? cam->transform() : nullptr;
  const Vector3 start = t ? t->position() : Vector3(0);
  const Vector3 ahead = t ? t->forward() * Vector3(1, 0, 1) : Vector3(0);
  int frame = 0;
  const auto began = std::chrono::steady_clock::now();
  for (auto _ : state) {
    // Walking moves the camera itself, so the shadows and streaming follow as they do for a player.
    if (walk && t) t->SetPosition(start + ahead * (2.5f * std::sin(frame * 0.02f)));
    ++frame;
    Engine::RunFrame(1 / 60.f);
  }
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
  gFrameMs[state.range(0)][state.range(1)][walk] = ms / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  const render_backend::FrameStats stats = Render::LastFrameStats();
  state.counters["draws"] = stats.drawCalls;
  state.counters["objects"] = stats.instances;
  const char* threads = std::getenv("LP_NUM_THREADS");
  state.SetLabel(std::string(scene) + " " + level + (walk ? " walking" : " standing") +
                 ", LP_NUM_THREADS=" + (threads ? threads : "default"));
}
BENCHMARK(BM_Look)
    ->ArgNames({"scene", "quality", "walk"})
    ->ArgsProduct({benchmark::CreateDenseRange(0, kSceneCount - 1, 1), {0, 1, 2}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1.5);

}  // namespace

int main(int argc, char** argv) {
  bench::RunUnderXvfbWithoutDisplay(argc, argv, {{"LP_NUM_THREADS", "2"}});
  Debug::SetConsoleOutput(false);
  tarnel::RegisterAllTypes();
  tarnel::ModuleOptions o;
  o.dataDir = TARNEL_DATA_DIR;
  o.saveDir = "/tmp/tarnel-bench-look-" + std::to_string(getpid());
  std::string error;
  if (!tarnel::StartModules(o, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  Window::SetVSync(false);  // measure drawing, not the display's refresh
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // Default at 60 fps and low at 90, standing and walking; high within 2.5x of default.
  for (int s = 0; s < kSceneCount; ++s)
    for (int w = 0; w < 2; ++w) {
      const std::string what = std::string(kScenes[s]) + (w ? " walking" : " standing");
      const double low = gFrameMs[s][0][w], def = gFrameMs[s][1][w], high = gFrameMs[s][2][w];
      if (def > 0) bench::ReportFigure((what + ", default frame").c_str(), def, 1000.0 / 60, "ms");
      if (low > 0) bench::ReportFigure((what + ", low frame").c_str(), low, 1000.0 / 90, "ms");
      if (def > 0 && high > 0) bench::ReportRatio((what + ", high against default").c_str(), high, def, 2.5, "ms");
    }
  Engine::Shutdown();
  tarnel::StopModules();
  return 0;
}
