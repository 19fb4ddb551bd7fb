// The real tile set over a long walk: neighbours always agree, the same clock gives the same maze, and
// the passages from the walker's tile lead on into a large part of the maze around.
#include <gtest/gtest.h>

#include <deque>
#include <set>

#include "MazeWalk.h"
#include "engine/core/Debug.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "game/core/GameCore.h"
#include "game/worldgen/GameWorldgen.h"

namespace {

class MazeInvariant : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Debug::SetConsoleOutput(false);
    engine::RegisterRenderTypes();
    engine::RegisterPhysicsTypes();
    RegisterGameCoreTypes();
    RegisterGameWorldgenTypes();
    savedData_ = engine::Application::dataPath;
    engine::Time::ParseClock("2026-01-01T12:00:00", clock_);
  }
  void TearDown() override {
    engine::Engine::InstallScene(nullptr);
    engine::Time::UnpinClock();
    engine::Application::dataPath = savedData_;
  }

  struct Run {
    std::vector<std::map<std::pair<int, int>, int>> snapshots;
    int disagreements = 0;
    double smallestReach = 1;
  };

  // Walks `metres` along a path that turns at random, checking the maze every 50 m.
  Run WalkAndCheck(int64_t clock, float metres) {
    std::vector<std::string> errors;
    mazewalk::Maze m = mazewalk::Load(TARNEL_DATA_DIR, clock, errors);
    EXPECT_TRUE(errors.empty()) << errors.front();
    Run run;
    if (!m.gen) return run;
    mazewalk::Path path(mazewalk::Path::Random, 8, 7);
    float nextCheck = 50;
    while (path.walked() < metres) {
      m.walker->SetPosition(path.Step(m.walker->position(), 1.f / 60));
      engine::Engine::RunFrame(1.f / 60);
      if (path.walked() < nextCheck) continue;
      nextCheck += 50;
      const auto cells = mazewalk::Cells(*m.gen);
      run.snapshots.push_back(cells);
      run.disagreements += Disagreements(*m.gen, cells);
      run.smallestReach = std::min(run.smallestReach, Reach(*m.gen, cells, m.walker->position()));
    }
    return run;
  }

  // Neighbouring pairs where either tile's list for the shared side lacks the other's side.
  static int Disagreements(const LevelGenerate& g, const std::map<std::pair<int, int>, int>& cells) {
    int bad = 0;
    for (const auto& [cell, type] : cells) {
      const ObjectToGenerate& a = g.ObjetsStandart[static_cast<size_t>(type)];
      const std::pair<int, int> next[2] = {{cell.first + 1, cell.second}, {cell.first, cell.second + 1}};
      const int side[2] = {0, 2}, facing[2] = {1, 3};  // Up meets Down, Left meets Right
      for (int k = 0; k < 2; ++k) {
        auto it = cells.find(next[k]);
        if (it == cells.end()) continue;
        const ObjectToGenerate& b = g.ObjetsStandart[static_cast<size_t>(it->second)];
        auto has = [](const std::array<int, 10>& list, int n) {
          for (int v : list)
            if (v == n) return true;
          return false;
        };
        if (!has(a.Con(side[k]), b.Own(facing[k])) || !has(b.Con(facing[k]), a.Own(side[k]))) ++bad;
      }
    }
    return bad;
  }

  // Share of the tiles within 30 m of the walker that belong to the largest patch joined by passages:
  // near 1 means one maze to get lost in, near 0 sealed pockets.
  static double Reach(const LevelGenerate& g, const std::map<std::pair<int, int>, int>& cells,
                      const engine::Vector3& at) {
    int open = 0;
    for (size_t i = 1; i < g.RegistredSides.size(); ++i)
      if (g.RegistredSides[i].Name == "Open") open = g.RegistredSides[i].GivenNumber;
    const double S = g.ObjectSize;
    auto near = [&](const std::pair<int, int>& c) {
      const double dx = (c.first + 0.5) * S - at.x, dz = (c.second + 0.5) * S - at.z;
      return dx * dx + dz * dz <= 30.0 * 30.0;
    };
    int total = 0;
    for (const auto& [c, t] : cells) total += near(c);
    std::set<std::pair<int, int>> seen;
    int largest = 0;
    const int dx[4] = {1, -1, 0, 0}, dz[4] = {0, 0, 1, -1}, facing[4] = {1, 0, 3, 2};
    for (const auto& [first, type] : cells) {
      if (!near(first) || seen.count(first)) continue;
      int size = 0;
      std::deque<std::pair<int, int>> todo{first};
      seen.insert(first);
      while (!todo.empty()) {
        const auto c = todo.front();
        todo.pop_front();
        ++size;
        const int ct = cells.at(c);
        for (int s = 0; s < 4; ++s) {
          const std::pair<int, int> n{c.first + dx[s], c.second + dz[s]};
          auto nt = cells.find(n);
          if (nt == cells.end() || !near(n) || seen.count(n)) continue;
          if (g.ObjetsStandart[size_t(ct)].Own(s) != open ||
              g.ObjetsStandart[size_t(nt->second)].Own(facing[s]) != open)
            continue;
          seen.insert(n);
          todo.push_back(n);
        }
      }
      largest = std::max(largest, size);
    }
    return total ? double(largest) / total : 0;
  }

  std::string savedData_;
  int64_t clock_ = 0;
};

TEST_F(MazeInvariant, NeighboursAgreeAndTheSameClockGivesTheSameMaze) {
  const Run a = WalkAndCheck(clock_, 1000);
  ASSERT_EQ(a.snapshots.size(), 20u);
  EXPECT_EQ(a.disagreements, 0);
  for (const auto& s : a.snapshots) EXPECT_GT(s.size(), 250u);
  // Around the walker the tiles form one large maze, not sealed pockets.
  std::printf("smallest share of nearby tiles in the largest joined patch: %.2f\n", a.smallestReach);
  EXPECT_GT(a.smallestReach, 0.3);
  const Run b = WalkAndCheck(clock_, 1000);
  EXPECT_TRUE(a.snapshots == b.snapshots);
  const Run c = WalkAndCheck(clock_ + 10'000'000, 200);
  ASSERT_FALSE(c.snapshots.empty());
  EXPECT_FALSE(c.snapshots[0] == a.snapshots[0]);
}

}  // namespace
