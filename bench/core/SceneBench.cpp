// The real thing: levels of 1,000 and 10,000 crates (mesh, renderer, box collider and a small script
// each; one in ten of them spins) written to scene files, loaded from them and run headless a frame at a
// time with every engine module started, as the game runs it. Loading must stay linear: the time per
// crate at 10,000 within 1.3x of the time per crate at 1,000.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/Modules.h"
#include "bench/common/Goals.h"
#include "bench/common/SummaryReporter.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

fs::path benchData;

std::string CratesName(int n) {
  return "Crates" + std::to_string(n);
}

void WriteCrates(int n) {
  std::ofstream out(benchData / "scenes" / (CratesName(n) + ".json"));
  out << R"({"objects": [
  {"name": "Camera", "tag": "MainCamera", "position": [0, 2, -5], "components": [{"type": "Camera"}]},
  {"name": "Sun", "rotation": [50, 30, 0], "components": [{"type": "Light", "lightType": "Directional"}]},
  {"name": "Crates", "children": [)";
  const int row = n > 1000 ? 100 : 40;
  for (int i = 0; i < n; ++i) {
    // The script: one crate in ten spins about its own axis (moving its renderer and its collider every
    // frame); the others run their update and stay put.
    const char* motion =
        i % 10 == 0 ? R"("Move": "Rotation", "RotateAroundSpeed": 45)" : R"("Move": "FlyAround")";
    out << (i ? ",\n" : "\n") << R"({"name": "Crate)" << i << R"(", "position": [)" << (i % row) * 1.5
        << ", 0.5, " << (i / row) * 1.5 << R"(], "components": [{"type": "MeshFilter", "mesh": "mesh:cube"},
         {"type": "MeshRenderer", "materials": ["material:WoodPlanks"]}, {"type": "BoxCollider"},
         {"type": "SimpleMoving", )"
        << motion << "}]}";
  }
  out << "]}]}\n";
}

void BM_LoadCratesFromFile(benchmark::State& state) {
  const std::string name = CratesName(int(state.range(0)));
  for (auto _ : state) {
    if (!Engine::LoadScene(name)) state.SkipWithError("scene refused");
    // What the first frame would still owe the load: the physics world filing the new colliders.
    Physics::SyncTransforms();
  }
  state.SetLabel("file read, checked, built, woken and filed by the physics world");
}
BENCHMARK(BM_LoadCratesFromFile)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Repetitions(5);

void BM_FrameCrates1000Headless(benchmark::State& state) {
  if (!Engine::LoadScene(CratesName(1000))) state.SkipWithError("scene refused");
  for (int i = 0; i < 10; ++i) Engine::RunFrame(1.f / 60);
  for (auto _ : state) Engine::RunFrame(1.f / 60);
}
BENCHMARK(BM_FrameCrates1000Headless)->Unit(benchmark::kMicrosecond)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
  Debug::SetConsoleOutput(false);
  tarnel::RegisterAllTypes();
  benchData = fs::temp_directory_path() / ("tarnel-bench-data-" + std::to_string(getpid()));
  fs::remove_all(benchData);
  fs::create_directories(benchData / "scenes");
  // The crates' material draws with the kit's textures.
  for (const char* folder : {"materials", "textures"})
    fs::copy(fs::path(TARNEL_DATA_DIR) / folder, benchData / folder, fs::copy_options::recursive);
  WriteCrates(1000);
  WriteCrates(10000);
  tarnel::ModuleOptions mo;
  mo.headless = true;
  mo.dataDir = benchData.string();
  mo.saveDir = (benchData / "save").string();
  std::string error;
  if (!tarnel::StartModules(mo, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  bench::SummaryReporter rep;
  benchmark::RunSpecifiedBenchmarks(&rep);
  const bench::Spread k1 = rep.spread("BM_LoadCratesFromFile/1000"),
                      k10 = rep.spread("BM_LoadCratesFromFile/10000");
  if (k10.median > 0) bench::ReportFigure("load 10,000 crates from a scene file", k10, 100, "ms");
  if (k1.median > 0 && k10.median > 0)
    bench::ReportRatio("load per crate, 10,000 against 1,000 (linear)", {k10.min / 10, k10.median / 10}, k1,
                       1.3, "ms");
  const bench::Spread frame = rep.spread("BM_FrameCrates1000Headless");
  if (frame.median > 0)
    bench::ReportFigure("headless frame, 1,000 crates with a script, 100 spinning",
                        {frame.min * 1e3, frame.median * 1e3}, 100, "us");
  benchmark::Shutdown();
  Engine::Shutdown();
  tarnel::StopModules();
  fs::remove_all(benchData);
  return 0;
}
