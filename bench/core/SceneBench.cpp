// The real thing: a level of 1,000 crates (mesh, renderer and box collider each) written to a scene
// file, loaded from it and run headless a frame at a time with every engine module started, as the game
// runs it. The crates have no per-frame work of their own.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/Modules.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

fs::path benchData;

void WriteCrates() {
  benchData = fs::temp_directory_path() / "tarnel-bench-data";
  fs::remove_all(benchData);
  fs::create_directories(benchData / "scenes");
  // The crates' material draws with the kit's textures.
  for (const char* folder : {"materials", "textures"})
    fs::copy(fs::path(TARNEL_DATA_DIR) / folder, benchData / folder, fs::copy_options::recursive);
  std::ofstream out(benchData / "scenes" / "Crates.json");
  out << R"({"objects": [
  {"name": "Camera", "tag": "MainCamera", "position": [0, 2, -5], "components": [{"type": "Camera"}]},
  {"name": "Sun", "rotation": [50, 30, 0], "components": [{"type": "Light", "lightType": "Directional"}]},
  {"name": "Crates", "children": [)";
  for (int i = 0; i < 1000; ++i) {
    out << (i ? ",\n" : "\n") << R"({"name": "Crate)" << i << R"(", "position": [)" << (i % 40) * 1.5
        << ", 0.5, " << (i / 40) * 1.5 << R"(], "components": [{"type": "MeshFilter", "mesh": "mesh:cube"},
         {"type": "MeshRenderer", "materials": ["material:WoodPlanks"]}, {"type": "BoxCollider"}]})";
  }
  out << "]}]}\n";
}

void BM_LoadCrates1000FromFile(benchmark::State& state) {
  for (auto _ : state) {
    if (!Engine::LoadScene("Crates")) state.SkipWithError("scene refused");
  }
  state.SetLabel("file read, checked, built and woken; no slower than 6.4-7.4 ms for 1,000 plain objects");
}
BENCHMARK(BM_LoadCrates1000FromFile)->Unit(benchmark::kMillisecond);

void BM_FrameCrates1000Headless(benchmark::State& state) {
  if (!Engine::LoadScene("Crates")) state.SkipWithError("scene refused");
  for (int i = 0; i < 10; ++i) Engine::RunFrame(1.f / 60);
  for (auto _ : state) Engine::RunFrame(1.f / 60);
  state.SetLabel("goal <= 30 us");
}
BENCHMARK(BM_FrameCrates1000Headless)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  Debug::SetConsoleOutput(false);
  tarnel::RegisterAllTypes();
  WriteCrates();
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
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  Engine::Shutdown();
  tarnel::StopModules();
  fs::remove_all(benchData);
  return 0;
}
