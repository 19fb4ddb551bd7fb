#pragma once
// A running scene with the world generation's types, tiles made in code, and a maze generator to test.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Render.h"
#include "game/core/GameCore.h"
#include "game/core/GameStat.h"
#include "game/worldgen/GameWorldgen.h"
#include "game/worldgen/LevelGenerate.h"
#include "game/worldgen/NoSameObject.h"
#include "game/worldgen/ObjectInfo.h"
#include "game/worldgen/StrangePlace.h"

namespace worldgentest {

using engine::GameObject;
using engine::Vector3;

// A tile's description: own side names (Up, Down, Left, Right), what each side accepts, flags.
struct TileSpec {
  std::string name;
  std::array<std::string, 4> own;
  std::array<std::vector<std::string>, 4> accepts;
  std::array<bool, 4> mustHaveNeighbour{};
  float distance = 0;
};

// A tile whose four sides are all `side` and which accepts only `side`.
inline TileSpec Uniform(const std::string& name, const std::string& side) {
  return {name, {side, side, side, side}, {{{side}, {side}, {side}, {side}}}};
}

class WorldgenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Debug::SetConsoleOutput(false);
    engine::RegisterRenderTypes();
    RegisterGameCoreTypes();
    RegisterGameWorldgenTypes();
    engine::Engine::InstallScene(new engine::Scene("Worldgen"));
    LevelGenerate::Player.reset();
    LevelGenerate::PlayerT.reset();
    StrangePlace::AllGenPlaces = {};
    NoSameObject::AlllObjects.clear();
    GameStat::LevelSeed = 0;
    GameStat::MenState = 0;
    GameStat::SubMenState = 0;
    cube_ = engine::Assets::Load<engine::Mesh>("cube");  // by name, so copies carry it too
  }
  void TearDown() override { engine::Engine::InstallScene(nullptr); }

  // Templates live under a switched-off holder, as in the tile prefab; the copies come out active.
  GameObject* Holder() {
    if (!holder_) {
      holder_ = GameObject::Create("Tiles");
      holder_->SetActive(false);
    }
    return holder_;
  }

  // A flat 6 x 6 tile (a scaled cube) with the sides of spec.
  GameObject* MakeTile(const TileSpec& spec) {
    GameObject* t = GameObject::Create(spec.name);
    t->transform()->SetParent(Holder()->transform(), false);
    t->transform()->SetLocalScale(Vector3(6, 0.2f, 6));
    t->AddComponent<engine::MeshFilter>()->mesh = cube_;
    t->AddComponent<engine::MeshRenderer>();
    auto* info = t->AddComponent<ObjectInfo>();
    info->OwnSideUp = spec.own[0];
    info->OwnSideDown = spec.own[1];
    info->OwnSideLeft = spec.own[2];
    info->OwnSideRight = spec.own[3];
    info->ConnectWithUp = spec.accepts[0];
    info->ConnectWithDown = spec.accepts[1];
    info->ConnectWithLeft = spec.accepts[2];
    info->ConnectWithRight = spec.accepts[3];
    info->CanNotBeEmpty = spec.mustHaveNeighbour;
    info->Distance = spec.distance;
    return t;
  }

  // A generator over these templates (entry order as given), prepared as at creation.
  LevelGenerate* MakeGenerator(const std::vector<GameObject*>& tiles, float locationSize = 60) {
    GameObject* coll = GameObject::Create("Collection");
    auto* c = coll->AddComponent<GenCollection>();
    c->TileObjects.assign(tiles.begin(), tiles.end());
    GameObject* go = GameObject::Create("Maze");
    go->SetActive(false);
    auto* gen = go->AddComponent<LevelGenerate>();
    gen->GenCollection = coll;
    gen->LocationSize = locationSize;
    go->SetActive(true);
    return gen;
  }

  GameObject* MakePlayer(const Vector3& at) {
    GameObject* p = GameObject::Create("Walker");
    p->SetTag("Player");
    p->transform()->SetPosition(at);
    return p;
  }

  static void Frames(int n) {
    for (int i = 0; i < n; ++i) engine::Engine::RunFrame(1.f / 60);
  }

  // Every placed slot of the generator, zone by zone.
  static std::vector<const GeneratedObjecct*> Placed(const LevelGenerate& g) {
    std::vector<const GeneratedObjecct*> out;
    for (const GenerationZones& z : g.GenZones)
      if (z.InUse)
        for (const GeneratedObjecct& s : z.GeneratedObjets)
          if (s.Type != -1) out.push_back(&s);
    return out;
  }

  std::shared_ptr<engine::Mesh> cube_;
  GameObject* holder_ = nullptr;
};

}  // namespace worldgentest
