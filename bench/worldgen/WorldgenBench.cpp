// The maze's streaming under a long walk: a 10 km straight walk and a 10 km random walk at walking pace
// (4 m/s, 60 frames a second). Reports per kilometre the live tiles and the process memory, and for the
// streaming step (the generator's frame plus the destroys its recycling queues) the mean and the worst
// frame (thread CPU time), and splits the step into the probes (frames that place nothing) and the cost
// per tile placed. Also the cost of one tile copy (Instantiate) alone. MAZE_SOAK_METRES=N shortens the walks.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "game/core/GameCore.h"
#include "game/worldgen/GameWorldgen.h"
#include "tests/unit/worldgen/MazeWalk.h"

namespace {

// Thread CPU time: what the work costs, without the time the machine gave to others (the benchmark runs
// beside builds).
double CpuMicros() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

double RssMb() {
  std::ifstream f("/proc/self/statm");
  long pages = 0, resident = 0;
  f >> pages >> resident;
  return double(resident) * double(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void Setup() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::Debug::SetConsoleOutput(false);
  engine::RegisterRenderTypes();
  engine::RegisterPhysicsTypes();
  RegisterGameCoreTypes();
  RegisterGameWorldgenTypes();
  engine::Physics::Initialize();
}

int64_t StartClock() {
  int64_t t = 0;
  engine::Time::ParseClock("2026-01-01T12:00:00", t);
  return t;
}

void BM_MazeSoak(benchmark::State& state) {
  Setup();
  const auto kind = static_cast<mazewalk::Path::Kind>(state.range(0));
  for (auto _ : state) {
    std::vector<std::string> errors;
    mazewalk::Maze m = mazewalk::Load(TARNEL_DATA_DIR, StartClock(), errors);
    if (!m.gen) {
      state.SkipWithError(errors.empty() ? "no maze" : errors.front().c_str());
      return;
    }
    // The scene's own call is switched off; the benchmark makes it itself, timed.
    m.gen->SetEnabled(false);
    mazewalk::Path path(kind, 4, 99);
    const float dt = 1.f / 60;
    double sum = 0, worst = 0, km = 1000;
    long frames = 0, placed = 0;
    // Frames without a placement give the probes' own cost; the rest, per tile placed, is the placing.
    double quietSum = 0, busySum = 0;
    long quietFrames = 0, busyFrames = 0, busyTiles = 0;
    int peakTiles = 0;
    double peakRss = 0, firstRss = 0;
    int lastLive = m.gen->LiveTiles();
    std::printf(
        "\n%s walk: km  live tiles  peak  objects  RSS MB  peak MB  mean us  worst us  rest of frame us "
        "(this km)\n",
        kind == mazewalk::Path::Straight ? "straight" : "random");
    double kmWorst = 0, kmSum = 0, frameSum = 0, worstDestroys = 0;
    long kmFrames = 0;
    const float total = std::getenv("MAZE_SOAK_METRES") ? std::atof(std::getenv("MAZE_SOAK_METRES")) : 10000;
    while (path.walked() < total) {
      m.walker->SetPosition(path.Step(m.walker->position(), dt));
      const double t0 = CpuMicros();
      m.gen->Update();
      const double t1 = CpuMicros();
      engine::Engine::ActiveScene()->ProcessDestroys();
      const double t2 = CpuMicros();
      const double us = t2 - t0;
      engine::Engine::RunFrame(dt);
      frameSum += CpuMicros() - t2;
      if (frames >= 60) worstDestroys = std::max(worstDestroys, t2 - t1);
      const int live = m.gen->LiveTiles();
      const int placedNow = std::max(0, live - lastLive);
      placed += placedNow;
      if (frames >= 60) {
        if (placedNow == 0) {
          quietSum += us;
          ++quietFrames;
        } else {
          busySum += us;
          ++busyFrames;
          busyTiles += placedNow;
        }
      }
      lastLive = live;
      // The first second fills the whole square around the start; the walk itself is what streams.
      if (frames >= 60) {
        sum += us;
        worst = std::max(worst, us);
        kmSum += us;
        kmWorst = std::max(kmWorst, us);
        ++kmFrames;
      }
      ++frames;
      peakTiles = std::max(peakTiles, live);
      if (frames == 60) firstRss = RssMb();
      if (path.walked() >= km || (frames % 600 == 0 && std::getenv("MAZE_SOAK_METRES"))) {
        const double rss = RssMb();
        peakRss = std::max(peakRss, rss);
        std::printf("%22.1f  %10d  %4d  %7zu  %6.1f  %7.1f  %7.1f  %8.1f  %8.1f\n", path.walked() / 1000,
                    live, peakTiles, engine::Engine::ActiveScene()->objects().size(), rss, peakRss,
                    kmSum / std::max(1L, kmFrames), kmWorst, frameSum / std::max(1L, kmFrames));
        std::fflush(stdout);
        kmWorst = kmSum = frameSum = 0;
        kmFrames = 0;
        km += 1000;
      }
    }
    state.counters["frames"] = double(frames);
    state.counters["mean_us"] = sum / double(frames - 60);
    state.counters["worst_us"] = worst;
    state.counters["worst_destroys_us"] = worstDestroys;
    state.counters["peak_tiles"] = peakTiles;
    state.counters["end_tiles"] = m.gen->LiveTiles();
    state.counters["rss_after_1s_MB"] = firstRss;
    state.counters["peak_rss_MB"] = peakRss;
    state.counters["placements_per_frame"] = double(placed) / double(frames);
    const double quietMean = quietSum / double(std::max(1L, quietFrames));
    state.counters["quiet_frame_us"] = quietMean;
    state.counters["us_per_placement"] =
        (busySum - quietMean * double(busyFrames)) / double(std::max(1L, busyTiles));
    engine::Engine::InstallScene(nullptr);
  }
}
BENCHMARK(BM_MazeSoak)
    ->Arg(mazewalk::Path::Straight)
    ->Arg(mazewalk::Path::Random)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// One tile placed as the generator places it (copy, scale, move, parent; its mesh collider joins the
// physics world); the copies are destroyed outside the timing.
void BM_PlaceTile(benchmark::State& state) {
  const char* name = state.range(0) == 0 ? "MazeTiles/MazeStraight" : "MazeTiles/MazeWell";
  Setup();
  std::vector<std::string> errors;
  mazewalk::Maze m = mazewalk::Load(TARNEL_DATA_DIR, StartClock(), errors);
  if (!m.gen) {
    state.SkipWithError("no maze");
    return;
  }
  m.gen->SetEnabled(false);
  engine::GameObject* tile = engine::Engine::ActiveScene()->Find(name, true);
  int x = 1000;
  for (auto _ : state) {
    m.gen->AddObject(tile, x, 0, 0, 90);
    if (++x % 50 == 0) {
      state.PauseTiming();
      for (GenerationZones& z : m.gen->GenZones)
        for (GeneratedObjecct& s : z.GeneratedObjets)
          if (s.GenObject && s.PositionX >= 1000) {
            engine::Destroy(s.GenObject.get());
            s = GeneratedObjecct();
          }
      engine::Engine::ActiveScene()->ProcessDestroys();
      x = 1000;
      state.ResumeTiming();
    }
  }
  engine::Engine::InstallScene(nullptr);
}
// 0: a plain straight (one object), 1: the well (seven objects).
BENCHMARK(BM_PlaceTile)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_InstantiateTile(benchmark::State& state) {
  Setup();
  std::vector<std::string> errors;
  mazewalk::Maze m = mazewalk::Load(TARNEL_DATA_DIR, StartClock(), errors);
  if (!m.gen) {
    state.SkipWithError("no maze");
    return;
  }
  m.gen->SetEnabled(false);
  engine::GameObject* tile = engine::Engine::ActiveScene()->Find("MazeTiles/MazeStraight", true);
  std::vector<engine::GameObject*> made;
  for (auto _ : state) {
    made.push_back(engine::Instantiate(tile, engine::Vector3(0), engine::Quaternion(1, 0, 0, 0)));
    if (made.size() == 50) {
      state.PauseTiming();
      for (auto* go : made) engine::Destroy(go);
      engine::Engine::ActiveScene()->ProcessDestroys();
      made.clear();
      state.ResumeTiming();
    }
  }
  engine::Engine::InstallScene(nullptr);
}
BENCHMARK(BM_InstantiateTile)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
