#pragma once
// The real tile set streamed around a walker that follows a path: shared by the maze's invariant test and
// its soak benchmark.
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/worldgen/LevelGenerate.h"

namespace mazewalk {

// The tile prefab, a generator with the well pinned to the start cell, and a walker tagged "Player".
inline const char* kScene = R"({"objects": [
  {"prefab": "MazeTiles"},
  {"name": "Maze", "components": [
    {"type": "LevelGenerate", "GenCollection": "MazeTiles", "LocationSize": 48, "ZonePoolLength": 30},
    {"type": "PreGenObject", "GenObject": "MazeTiles/MazeWell"}]},
  {"name": "Walker", "tag": "Player", "position": [3, 1, 3]}]})";

struct Maze {
  LevelGenerate* gen = nullptr;
  engine::Transform* walker = nullptr;
};

// Installs the maze scene with the clock pinned at `clock` (ticks); null on bad data.
inline Maze Load(const std::string& dataDir, int64_t clock, std::vector<std::string>& errors) {
  engine::Application::dataPath = dataDir;
  engine::Time::PinClock(clock);
  LevelGenerate::Player.reset();
  LevelGenerate::PlayerT.reset();
  auto scene = engine::SceneLoader::LoadFromText("MazeWalk", kScene, errors);
  if (!scene) return {};
  engine::Engine::InstallScene(scene.release());
  Maze m;
  m.gen = engine::GameObject::Find("Maze")->GetComponent<LevelGenerate>();
  m.walker = engine::GameObject::Find("Walker")->transform();
  return m;
}

// A walker's path, one step per frame: straight along +X, or a random walk that turns now and then.
class Path {
 public:
  enum Kind { Straight, Random };
  Path(Kind kind, float speed, unsigned seed) : kind_(kind), speed_(speed), rng_(seed) {}
  engine::Vector3 Step(const engine::Vector3& at, float dt) {
    if (kind_ == Random && --untilTurn_ <= 0) {
      std::uniform_real_distribution<float> angle(0, 6.2831853f);
      std::uniform_int_distribution<int> frames(60, 600);
      heading_ = angle(rng_);
      untilTurn_ = frames(rng_);
    }
    walked_ += speed_ * dt;
    return at + engine::Vector3(std::cos(heading_), 0, std::sin(heading_)) * (speed_ * dt);
  }
  float walked() const { return walked_; }

 private:
  Kind kind_;
  float speed_;
  std::mt19937 rng_;
  float heading_ = 0;
  int untilTurn_ = 0;
  float walked_ = 0;
};

// Cell -> type of every live tile.
inline std::map<std::pair<int, int>, int> Cells(const LevelGenerate& g) {
  std::map<std::pair<int, int>, int> out;
  for (const GenerationZones& z : g.GenZones)
    if (z.InUse)
      for (const GeneratedObjecct& s : z.GeneratedObjets)
        if (s.Type != -1 && s.GenObject) out[{s.PositionX, s.PositionZ}] = s.Type;
  return out;
}

}  // namespace mazewalk
