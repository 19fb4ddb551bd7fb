// Twenty skinned creatures on screen (husks and wisps, each playing its walk) in a dark room lit by a
// shadow-casting spot light and a lamp, at 1280 x 720 with the GL renderer and the default quality.
// Without a display it runs itself under xvfb-run (Mesa's software rasteriser); the goal is the default
// quality's 60 frames a second. Reports frames a second and the worst frame, for the room alone (0) and
// with the twenty (20), so the creatures' own share shows.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "bench/common/GLBenchMain.h"
#include "engine/bridge/ClipPlayer.h"
#include "engine/bridge/ModelInstance.h"
#include "engine/core/Application.h"
#include "engine/core/Asset.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "engine/render/Render.h"
#include "engine/render/Window.h"

using namespace engine;

namespace {

void BuildRoom(int creatures) {
  Engine::InstallScene(new Scene("Skinned"));
  GameObject* cam = GameObject::Create("Main Camera");
  cam->SetTag("MainCamera");
  cam->transform()->SetPosition({0, 1.7f, -6});
  cam->transform()->SetEulerAngles({8, 0, 0});
  cam->AddComponent<Camera>();
  GameObject* floor = GameObject::Create("Floor");
  floor->transform()->SetLocalScale({3, 1, 3});
  floor->AddComponent<MeshFilter>()->mesh = Assets::Load<Mesh>("plane");
  floor->AddComponent<MeshRenderer>();
  GameObject* torch = GameObject::Create("Torch");
  torch->transform()->SetPosition({0.3f, 1.5f, -6});
  torch->transform()->SetEulerAngles({10, 0, 0});
  Light* t = torch->AddComponent<Light>();
  t->type = LightType::Spot;
  t->range = 16;
  t->spotAngle = 60;
  t->intensity = 2.2f;
  t->shadows = true;
  GameObject* lamp = GameObject::Create("Lamp");
  lamp->transform()->SetPosition({0, 3, 2});
  lamp->AddComponent<Light>()->range = 10;
  std::string error;
  const auto husk = std::dynamic_pointer_cast<Model>(Assets::Load(Model::kAssetKind, "Husk", error));
  const auto wisp = std::dynamic_pointer_cast<Model>(Assets::Load(Model::kAssetKind, "WispBody", error));
  if (!husk || !wisp) std::fprintf(stderr, "models: %s\n", error.c_str());
  for (int i = 0; i < creatures; ++i) {
    const bool isHusk = i % 3 != 2;
    GameObject* go = GameObject::Create(isHusk ? "Husk" : "Wisp");
    go->transform()->SetPosition({static_cast<float>(i % 5) * 1.3f - 2.6f, isHusk ? 0.f : 1.6f,
                                  static_cast<float>(i / 5) * 1.6f});
    go->transform()->SetEulerAngles({0, 180.f + static_cast<float>(i * 23 % 60) - 30, 0});
    auto* inst = go->AddComponent<ModelInstance>();
    inst->colliders = false;
    inst->model = isHusk ? husk : wisp;
    auto* clips = go->AddComponent<ClipPlayer>();
    clips->clip = "Walk";
    clips->speed = 0.8f + 0.03f * static_cast<float>(i);  // out of step with each other
    inst->Awake();
  }
}

void BM_TwentySkinnedCreatures(benchmark::State& state) {
  BuildRoom(static_cast<int>(state.range(0)));
  for (int i = 0; i < 10; ++i) Engine::RunFrame(1 / 60.f);  // uploads and shader warm-up
  double worst = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    Engine::RunFrame(1 / 60.f);
    const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - t0;
    worst = std::max(worst, spent.count());
  }
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["worst_ms"] = worst;
  Engine::InstallScene(nullptr);
}
BENCHMARK(BM_TwentySkinnedCreatures)
    ->ArgName("creatures")
    ->Arg(0)
    ->Arg(20)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(3);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunGLBenchmarks(argc, argv, [] {
    Application::dataPath = TARNEL_DATA_DIR;
    RegisterBridgeTypes();
  });
}
