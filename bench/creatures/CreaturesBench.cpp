// Fifty creatures of mixed kinds around a player on a floor with a few walls: ghosts and real bodies
// (character controllers, ground and obstacle rays), followers, wanderers, annoyed wanderers and
// bystanders, for 20 s of frames at 60 a second, each with its animated body (a husk or a wisp: the model's
// nodes, the animator's parameters and the clip player choosing, cross-fading and posing the joints).
// Reports the creatures' own cost per frame (their frame step, the bookkeeping after it and their bodies'
// animation, thread CPU time): the mean and the worst frame. Goal: 0.5 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <vector>

#include "engine/bridge/ClipPlayer.h"
#include "engine/bridge/ModelInstance.h"
#include "engine/core/Application.h"
#include "engine/core/Asset.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/render/Animator.h"
#include "engine/render/Model.h"
#include "engine/render/Render.h"
#include "game/core/GameCore.h"
#include "game/core/GameStat.h"
#include "game/core/TarnelCore.h"
#include "game/creatures/GameCreatures.h"
#include "game/creatures/NPCAndMonsterAI.h"
#include "game/environment/GameEnvironment.h"
#include "game/player/GamePlayer.h"
#include "tests/support/Boxes.h"

namespace {

double CpuMicros() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

using testbox::Solid;

void BM_FiftyCreatures(benchmark::State& state) {
  engine::Debug::SetConsoleOutput(false);
  engine::RegisterPhysicsTypes();
  engine::RegisterRenderTypes();
  RegisterGameCoreTypes();
  RegisterGameEnvironmentTypes();
  RegisterGamePlayerTypes();
  RegisterGameCreaturesTypes();
  engine::RegisterBridgeTypes();
  engine::Application::dataPath = TARNEL_DATA_DIR;
  engine::Physics::Initialize();
  const auto husk = engine::Assets::Load<engine::Model>("Husk");
  const auto wisp = engine::Assets::Load<engine::Model>("WispBody");
  if (!husk || !wisp) std::fprintf(stderr, "the bodies did not load\n");
  for (auto _ : state) {
    engine::Engine::InstallScene(new engine::Scene("Creatures"));
    GameStat::ResetGame();
    GameStat::PlayerHP = GameStat::PlayerMaxHP = 1e9f;  // the player outlasts the run
    Solid("Floor", {0, -0.5f, 0}, {80, 1, 80});
    for (int i = 0; i < 6; ++i) Solid("Wall", {-15.f + 6 * i, 1, 8}, {3, 2, 0.3f});
    engine::GameObject* player = Solid("Player", {0, 0.9f, 0}, {0.6f, 1.8f, 0.6f});
    player->SetTag("Player");
    TarnelCore::Player = player;
    TarnelCore::PlayerP = player->transform()->position();
    std::vector<NPCAndMonsterAI*> all;
    std::vector<engine::Component*> bodies;  // animators and clip players
    const Beh kinds[] = {Beh::FollowPlayer, Beh::Wandering, Beh::AnnoyedWanderer, Beh::Passive};
    for (int i = 0; i < 50; ++i) {
      engine::GameObject* go = engine::GameObject::Create("Creature");
      go->SetActive(false);
      const float a = 0.7f * static_cast<float>(i), r = 4 + 0.5f * static_cast<float>(i % 20);
      const bool real = i % 2 == 0;
      go->transform()->SetPosition({r * std::cos(a), real ? 1.f : 1.6f, r * std::sin(a)});
      if (real) go->AddComponent<engine::CharacterController>()->SetHeight(2);
      auto* ai = go->AddComponent<NPCAndMonsterAI>();
      ai->BodyType = real ? Bod::RealBody : Bod::Ghost;
      ai->Behavior = kinds[i % 4];
      ai->AlarmRange = 12;
      go->AddComponent<engine::ModelInstance>()->model = real ? husk : wisp;
      go->GetComponent<engine::ModelInstance>()->colliders = false;
      auto* anim = go->AddComponent<engine::Animator>();
      anim->parameters = {{"Speed", engine::AnimatorParameterType::Float, 0},
                          {"Attack", engine::AnimatorParameterType::Bool, 0},
                          {"HP", engine::AnimatorParameterType::Float, 100}};
      auto* clips = go->AddComponent<engine::ClipPlayer>();
      clips->clip = "Idle";
      clips->choices = {{"Attack", engine::AnimatorCondition::Greater, 0, "Strike", false},
                        {"HP", engine::AnimatorCondition::Greater, 0, "Hurt", false},
                        {"Speed", engine::AnimatorCondition::Greater, 0.001f, "Walk", true},
                        {"Speed", engine::AnimatorCondition::Less, 0.001f, "Idle", true}};
      clips->choices[1].drop = true;
      bodies.push_back(anim);
      bodies.push_back(clips);
      go->SetActive(true);
      all.push_back(ai);
    }
    engine::Engine::RunFrame(1.f / 60);  // every creature starts
    for (NPCAndMonsterAI* ai : all) ai->SetEnabled(false);  // from here on they run only under the clock
    for (engine::Component* b : bodies) b->SetEnabled(false);
    const float dt = 1.f / 60;
    double sum = 0, worst = 0;
    const int frames = 1200;
    for (int f = 0; f < frames; ++f) {
      engine::Engine::RunFrame(dt);
      engine::Time::Current().deltaTime = dt;
      const double t0 = CpuMicros();
      for (NPCAndMonsterAI* ai : all) ai->Update();
      for (NPCAndMonsterAI* ai : all) ai->LateUpdate();
      for (engine::Component* b : bodies) b->LateUpdate();
      const double spent = CpuMicros() - t0;
      sum += spent;
      worst = std::max(worst, spent);
    }
    state.counters["mean_us"] = sum / frames;
    state.counters["worst_us"] = worst;
    std::printf("50 creatures with animated bodies: mean %.1f us a frame, worst %.1f us (goal: 500 us)\n", sum / frames, worst);
    engine::Engine::InstallScene(nullptr);
  }
  engine::Physics::Shutdown();
}
BENCHMARK(BM_FiftyCreatures)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
