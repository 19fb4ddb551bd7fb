#pragma once
// A fresh level per test with physics and the creatures' types, a stand-in for the player (position and
// hub binding) and a story object that records the messages creatures send it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "game/core/GameCore.h"
#include "game/core/GameStat.h"
#include "game/core/TarnelCore.h"
#include "game/creatures/GameCreatures.h"
#include "game/environment/GameEnvironment.h"
#include "game/player/GamePlayer.h"
#include "tests/support/Boxes.h"

// Records "Damaged" and "Dead" with the names they carry.
class StoryProbe : public engine::Component {
  TARNEL_COMPONENT(StoryProbe, engine::Component)
 public:
  std::vector<std::string> damaged, dead;
  void Damaged(const std::string& who) { damaged.push_back(who); }
  void Dead(const std::string& who) { dead.push_back(who); }
};

// Adds up the hits an object receives.
class HitProbe : public engine::Component {
  TARNEL_COMPONENT(HitProbe, engine::Component)
 public:
  std::vector<float> hits;
  void TakeDamage(float d) { hits.push_back(d); }
};

class CreaturesTest : public ::testing::Test {
 public:
  void SetUp() override {
    engine::Debug::SetConsoleOutput(false);
    engine::RegisterPhysicsTypes();
    engine::RegisterRenderTypes();
    RegisterGameCoreTypes();
    RegisterGameEnvironmentTypes();
    RegisterGamePlayerTypes();
    RegisterGameCreaturesTypes();
    StoryProbe::StaticType();
    HitProbe::StaticType();
    engine::Physics::Initialize();
    engine::Engine::InstallScene(new engine::Scene("Creatures"));
    GameStat::ResetToStart();
    GameStat::TimeStat = 1;  // a level with its clock running
    GameStat::LevelSeed = 7;
    TarnelCore::Player = nullptr;
    TarnelCore::PlayerP = engine::Vector3(0, 0, 0);
    TarnelCore::CharContrloller = nullptr;
    TarnelCore::PlayerCamera = nullptr;
    TarnelCore::Item = {};
    NPCAndMonsterAIClosestReset();
  }
  void TearDown() override {
    engine::Engine::InstallScene(nullptr);
    engine::Physics::Shutdown();
  }
  static void NPCAndMonsterAIClosestReset();
  static void Frames(int n, float dt = 1.0f / 60) {
    for (int i = 0; i < n; ++i) engine::Engine::RunFrame(dt);
  }
  static void Seconds(float s, float dt = 1.0f / 60) { Frames(static_cast<int>(s / dt + 0.5f), dt); }
  static engine::GameObject* Box(const char* name, const engine::Vector3& pos, const engine::Vector3& size) {
    return testbox::Solid(name, pos, size);
  }
  // A player object tagged "Player" with a box collider, bound in the hub.
  static engine::GameObject* Player(const engine::Vector3& at) {
    engine::GameObject* p = Box("Player", at, engine::Vector3(0.6f, 1.8f, 0.6f));
    p->SetTag("Player");
    TarnelCore::Player = p;
    TarnelCore::PlayerP = at;
    return p;
  }
  static void MovePlayer(const engine::Vector3& at) {
    TarnelCore::Player->transform()->SetPosition(at);
    TarnelCore::PlayerP = at;
  }
  static StoryProbe* Story() {
    engine::GameObject* s = engine::GameObject::Create("Script");
    return s->AddComponent<StoryProbe>();
  }
};
