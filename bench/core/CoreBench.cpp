// The engine core's hot paths: a named message (hit and miss), loading a scene of 1,000 objects, and
// one frame of 1,000 objects with 3 components each.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Transform.h"

using namespace engine;

namespace {

class Counter : public Component {
  TARNEL_COMPONENT(Counter, Component)
 public:
  int value = 0;
  float speed = 1;
  void Update() override { value += 1; }
  void Hit(int n) { value += n; }
};
void Counter::Reflect(TypeBuilder<Counter>& t) {
  t.Field("value", &Counter::value);
  t.Field("speed", &Counter::speed);
  t.Handler("Hit", &Counter::Hit);
}
TARNEL_IMPLEMENT(Counter, "Counter")

class Spinner : public Component {
  TARNEL_COMPONENT(Spinner, Component)
 public:
  float angle = 0;
  void Update() override { angle += 0.5f; }
};
void Spinner::Reflect(TypeBuilder<Spinner>& t) {
  t.Field("angle", &Spinner::angle);
}
TARNEL_IMPLEMENT(Spinner, "Spinner")

class Quiet : public Component {
  TARNEL_COMPONENT(Quiet, Component)
 public:
  std::string note;
};
void Quiet::Reflect(TypeBuilder<Quiet>& t) {
  t.Field("note", &Quiet::note);
}
TARNEL_IMPLEMENT(Quiet, "Quiet")

GameObject* FiveComponents() {
  Engine::InstallScene(new Scene("Bench"));
  GameObject* go = GameObject::Create("Target");
  go->AddComponent<Quiet>();
  go->AddComponent<Spinner>();
  go->AddComponent<Quiet>();
  go->AddComponent<Spinner>();
  go->AddComponent<Counter>();
  return go;
}

void BM_SendMessageHit(benchmark::State& state) {
  GameObject* go = FiveComponents();
  const MessageId id = Messages::Intern("Hit");
  const MessageArg arg(1);
  for (auto _ : state) go->SendMessage(id, arg, true);
  benchmark::DoNotOptimize(go->GetComponent<Counter>()->value);
  Engine::InstallScene(nullptr);
}
BENCHMARK(BM_SendMessageHit);

void BM_SendMessageByNameHit(benchmark::State& state) {
  GameObject* go = FiveComponents();
  const MessageArg arg(1);
  for (auto _ : state) go->SendMessage("Hit", arg, true);
  Engine::InstallScene(nullptr);
}
BENCHMARK(BM_SendMessageByNameHit);

void BM_SendMessageMiss(benchmark::State& state) {
  GameObject* go = FiveComponents();
  const MessageId id = Messages::Intern("NobodyListens");
  for (auto _ : state) go->SendMessage(id, {}, false);
  Engine::InstallScene(nullptr);
}
BENCHMARK(BM_SendMessageMiss);

std::string ThousandObjects() {
  std::string s = "{\"objects\": [";
  for (int i = 0; i < 1000; ++i) {
    if (i) s += ",";
    s +=
        "{\"name\": \"Obj" + std::to_string(i) + "\", \"tag\": \"Thing\", \"position\": [" +
        std::to_string(i) +
        ", 0, 1], \"components\": [{\"type\": \"Counter\", \"value\": " + std::to_string(i) +
        ", \"speed\": 2.5}, {\"type\": \"Spinner\", \"angle\": 45}, {\"type\": \"Quiet\", \"note\": \"n\"}]}";
  }
  return s + "]}";
}

void BM_LoadScene1000Objects(benchmark::State& state) {
  const std::string text = ThousandObjects();
  for (auto _ : state) {
    std::vector<std::string> errors;
    auto scene = SceneLoader::LoadFromText("Thousand", text, errors);
    if (!scene) state.SkipWithError("scene refused");
    Engine::InstallScene(scene.release());  // Awake/OnEnable included
  }
  Engine::InstallScene(nullptr);
}
BENCHMARK(BM_LoadScene1000Objects)->Unit(benchmark::kMillisecond);

void BM_Frame1000x3(benchmark::State& state) {
  std::vector<std::string> errors;
  Engine::InstallScene(SceneLoader::LoadFromText("Thousand", ThousandObjects(), errors).release());
  Engine::RunFrame(1.f / 60);
  for (auto _ : state) Engine::RunFrame(1.f / 60);
  Engine::InstallScene(nullptr);
}
BENCHMARK(BM_Frame1000x3)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  Debug::SetConsoleOutput(false);
  Counter::StaticType();
  Spinner::StaticType();
  Quiet::StaticType();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
