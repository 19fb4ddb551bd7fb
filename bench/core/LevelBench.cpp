// Every level the game ships (each scene file in data/scenes, so a new level is measured as soon as it
// lands), headless with every engine module started as the game runs it: how long the level takes to load
// and what one frame of it costs standing where the level puts the player. Then the maze walked straight
// ahead with the player rig, frame by frame, for the worst frame while the tiles stream.
// LEVEL_BENCH_ROUNDS=N sets the rounds (7), MAZE_WALK_METRES=N the length of each of the three walks (1000).
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Modules.h"
#include "bench/common/Goals.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "game/core/TarnelCore.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr float kDt = 1.f / 60;

double WallMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Thread CPU time: a single frame's cost without the moments the machine gave to others.
double CpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

int EnvInt(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v && std::atoi(v) > 0 ? std::atoi(v) : fallback;
}

std::vector<std::string> Levels() {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(fs::path(TARNEL_DATA_DIR) / "scenes"))
    if (e.path().extension() == ".json") out.push_back(e.path().stem().string());
  std::sort(out.begin(), out.end());
  return out;
}

struct LevelFigures {
  bench::Spread loadMs, frameMs;
};

// Loads the level `rounds` times; after each load it settles for a second and times a block of frames.
// A round's frame figure is its block's mean.
bool MeasureLevel(const std::string& name, int rounds, LevelFigures& out) {
  std::vector<double> loads, frames;
  for (int r = 0; r < rounds; ++r) {
    const double t0 = WallMs();
    if (!Engine::LoadScene(name)) return false;
    loads.push_back(WallMs() - t0);
    for (int i = 0; i < 60; ++i) Engine::RunFrame(kDt);
    constexpr int kBlock = 300;
    const double f0 = WallMs();
    for (int i = 0; i < kBlock; ++i) Engine::RunFrame(kDt);
    frames.push_back((WallMs() - f0) / kBlock);
  }
  out = {bench::SpreadOf(loads), bench::SpreadOf(frames)};
  return true;
}

// The maze with its player rig, the player carried straight ahead at walking pace (4 m/s) along the
// avenue and on into the streamed maze; the worst frame after the first second, and the mean.
bool WalkMaze(float metres, double& worstMs, double& meanMs) {
  if (!Engine::LoadScene("MazeTest")) return false;
  Transform* player = TarnelCore::PlayerT.get();
  if (!player) return false;
  const Vector3 start = player->position();
  const Vector3 heading(0, 0, -1);
  constexpr float kSpeed = 4;
  worstMs = 0;
  double sum = 0;
  long timed = 0;
  const long frames = long(metres / (kSpeed * kDt));
  for (long f = 0; f < frames; ++f) {
    player->SetPosition(start + heading * (kSpeed * kDt * float(f)));
    const double t0 = CpuMs();
    Engine::RunFrame(kDt);
    const double ms = CpuMs() - t0;
    if (f < 60) continue;  // the first second fills the square around the start
    worstMs = std::max(worstMs, ms);
    sum += ms;
    ++timed;
  }
  meanMs = sum / double(std::max(1L, timed));
  return true;
}

}  // namespace

int main() {
  Debug::SetConsoleOutput(false);
  tarnel::RegisterAllTypes();
  tarnel::ModuleOptions mo;
  mo.headless = true;
  mo.dataDir = TARNEL_DATA_DIR;
  const fs::path save = fs::temp_directory_path() / ("tarnel-bench-levels-" + std::to_string(getpid()));
  mo.saveDir = save.string();
  std::string error;
  if (!tarnel::StartModules(mo, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  const int rounds = EnvInt("LEVEL_BENCH_ROUNDS", 7);
  std::printf("%-16s %20s %20s   (%d rounds, min/median)\n", "level", "load ms", "frame ms", rounds);
  std::vector<std::pair<std::string, LevelFigures>> all;
  for (const std::string& name : Levels()) {
    LevelFigures f;
    if (!MeasureLevel(name, rounds, f)) {
      std::printf("%-16s does not load\n", name.c_str());
      std::printf("goal\t%s loads\tloads\t-\t-\t-\tNOT met\tabsolute\n", name.c_str());
      continue;
    }
    std::printf("%-16s %9.2f/%-10.2f %9.4f/%-10.4f\n", name.c_str(), f.loadMs.min, f.loadMs.median,
                f.frameMs.min, f.frameMs.median);
    all.emplace_back(name, f);
  }
  for (const auto& [name, f] : all) {
    bench::ReportFigure((name + ": load").c_str(), f.loadMs, 100, "ms");
    bench::ReportFigure((name + ": one headless frame").c_str(), f.frameMs, name == "MazeTest" ? 0.2 : 1.0,
                        "ms");
  }

  const float metres = float(EnvInt("MAZE_WALK_METRES", 1000));
  std::vector<double> worst, mean;
  for (int walk = 0; walk < 3; ++walk) {
    double w = 0, m = 0;
    if (!WalkMaze(metres, w, m)) {
      std::printf("the maze walk could not start\n");
      break;
    }
    std::printf("maze walk %d, %.0f m straight: mean %.4f ms, worst %.4f ms\n", walk + 1, metres, m, w);
    worst.push_back(w);
    mean.push_back(m);
  }
  if (!worst.empty()) {
    bench::ReportFigure("MazeTest straight walk with the rig: worst frame", bench::SpreadOf(worst), 0.3,
                        "ms");
    bench::ReportFigure("MazeTest straight walk with the rig: mean frame", bench::SpreadOf(mean), 0.2, "ms");
  }
  Engine::Shutdown();
  tarnel::StopModules();
  fs::remove_all(save);
  return 0;
}
