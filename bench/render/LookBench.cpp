// Frame time of the Sandbox as the game loads it, at 1280 x 720 with the GL renderer under Mesa's
// software rasteriser, at each quality level beside a flat-colour pass over the same scene (no textures,
// no normal maps, no shadows, no post-processing, full scale: what the look costs). Without a display the
// program runs itself under xvfb-run twice: with the rasteriser's default threads and with two.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/Modules.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Render.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Window.h"

using namespace engine;

namespace {

// Every renderer's materials as plain colours: the look of the renderer before textures and shadows.
void Flatten() {
  for (MeshRenderer* r : RenderWorld::MeshRenderers().items)
    for (size_t i = 0; i < r->sharedMaterials.size(); ++i) {
      const auto& m = r->sharedMaterials[i];
      if (!m || !m->IsLit()) continue;
      auto flat = std::make_shared<Material>(m->shader());
      flat->SetColor(Color(0.5f, 0.48f, 0.45f, 1));
      r->SetSharedMaterial(static_cast<int>(i), flat);
    }
}

void BM_Sandbox(benchmark::State& state) {
  static const char* kNames[] = {"flat", "low", "default", "high"};
  const int level = static_cast<int>(state.range(0));
  QualitySettings::ResetDefaults();
  if (level == 0) {
    QualitySettings::shadows = false;
    QualitySettings::postProcessing = false;
    QualitySettings::renderScale = 1;
    QualitySettings::anisotropy = 1;
  } else {
    QualitySettings::ApplyLevel(kNames[level]);
  }
  if (!Engine::LoadScene("Sandbox")) {
    state.SkipWithError("the Sandbox does not load");
    return;
  }
  Engine::RunFrame(1 / 60.f);
  if (level == 0) Flatten();
  for (int i = 0; i < 5; ++i) Engine::RunFrame(1 / 60.f);  // uploads
  for (auto _ : state) Engine::RunFrame(1 / 60.f);
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  const render_backend::FrameStats stats = Render::LastFrameStats();
  state.counters["draws"] = stats.drawCalls;
  state.counters["objects"] = stats.instances;
  const char* threads = std::getenv("LP_NUM_THREADS");
  state.SetLabel(std::string(kNames[level]) + ", LP_NUM_THREADS=" + (threads ? threads : "default") +
                 (level == 0 ? "" : ", goal >= 60 fps"));
}
BENCHMARK(BM_Sandbox)
    ->ArgName("quality")
    ->DenseRange(0, 3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2);

}  // namespace

int main(int argc, char** argv) {
  const char* d = std::getenv("DISPLAY");
  if (!(d && *d) && !std::getenv("TARNEL_XVFB_CHILD")) {
    char self[PATH_MAX] = {0};
    if (readlink("/proc/self/exe", self, sizeof(self) - 1) > 0) {
      setenv("TARNEL_XVFB_CHILD", "1", 1);
      std::vector<char*> args = {const_cast<char*>("xvfb-run"),
                                 const_cast<char*>("-a"),
                                 const_cast<char*>("-s"),
                                 const_cast<char*>("-screen 0 1280x720x24"),
                                 const_cast<char*>("sh"),
                                 const_cast<char*>("-c"),
                                 const_cast<char*>("\"$0\" \"$@\" && LP_NUM_THREADS=2 \"$0\" \"$@\""),
                                 self};
      for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
      args.push_back(nullptr);
      execvp("xvfb-run", args.data());
      std::fprintf(stderr, "xvfb-run could not be started: %s\n", std::strerror(errno));
    }
    return 1;
  }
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
  Engine::Shutdown();
  tarnel::StopModules();
  return 0;
}
