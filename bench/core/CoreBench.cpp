// The engine core's hot paths: a named message (hit and miss), loading a scene of 1,000 objects, one
// frame of 1,000 objects with 3 components each, and Instantiate of a 6-object template (the field copy
// beside the old round trip through scene data). Each prints its goal beside its figure.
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

// Four small component types are driven through message sends, scene loading, whole frames and
// template copies, each timed by its own benchmark. The engine's active scene is the state they
// share: a benchmark installs what it needs, and installs null once its loop is over so the next
// starts without it. Scene and template text is kept in memory as JSON that names the components
// by their registered strings, so those strings and the field names in the Reflect methods have to
// match the text.
class Counter : public Component {
  TARNEL_COMPONENT(Counter, Component)
 public:
  int value = 0;
  float speed = 1;
  void Update() override { value += 1; }
  // Adds instead of setting, so with the argument 1 used below each delivery raises `value` by
  // one.
  void Hit(int n) { value += n; }
};
void Counter::Reflect(TypeBuilder<Counter>& t) {
  t.Field("value", &Counter::value);
  t.Field("speed", &Counter::speed);
  // The message benchmarks send this exact string; under another name here they would no longer
  // reach Hit.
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

// A part of an enemy that points at another part and keeps a short list.
class Linker : public Component {
  TARNEL_COMPONENT(Linker, Component)
 public:
  // Scene text gives this as a path starting at the template's root, such as "Zombie/Head".
  Handle<GameObject> target;
  std::vector<int> path;
  std::string label;
};
void Linker::Reflect(TypeBuilder<Linker>& t) {
  t.Field("target", &Linker::target);
  t.Field("path", &Linker::path);
  t.Field("label", &Linker::label);
}
TARNEL_IMPLEMENT(Linker, "Linker")

GameObject* FiveComponents() {
  Engine::InstallScene(new Scene("Bench"));
  GameObject* go = GameObject::Create("Target");
  go->AddComponent<Quiet>();
  go->AddComponent<Spinner>();
  go->AddComponent<Quiet>();
  go->AddComponent<Spinner>();
  // Added last, after four components that register no "Hit" handler, so the one receiver sits at
  // the end of the list.
  go->AddComponent<Counter>();
  return go;
}

void BM_SendMessageHit(benchmark::State& state) {
  GameObject* go = FiveComponents();
  // Interned before the loop, so only delivery by id is timed; BM_SendMessageByNameHit passes the
  // string every time instead.
  const MessageId id = Messages::Intern("Hit");
  const MessageArg arg(1);
  for (auto _ : state) go->SendMessage(id, arg, true);
  benchmark::DoNotOptimize(go->GetComponent<Counter>()->value);
  state.SetLabel("no slower than 18.6 ns");
  Engine::InstallScene(nullptr);
}
BENCHMARK(BM_SendMessageHit);

void BM_SendMessageByNameHit(benchmark::State& state) {
  GameObject* go = FiveComponents();
  const MessageArg arg(1);
  for (auto _ : state) go->SendMessage("Hit", arg, true);
  state.SetLabel("no slower than 33 ns");
  Engine::InstallScene(nullptr);
}
BENCHMARK(BM_SendMessageByNameHit);

void BM_SendMessageMiss(benchmark::State& state) {
  GameObject* go = FiveComponents();
  // No component on the target registers this name, so the loop times a send that finds no
  // receiver.
  const MessageId id = Messages::Intern("NobodyListens");
  for (auto _ : state) go->SendMessage(id, {}, false);
  Engine::InstallScene(nullptr);
}
BENCHMARK(BM_SendMessageMiss);

std::string ThousandObjects() {
  std::string s = "{\"objects\": [";
  for (int i = 0; i < 1000; ++i) {
    if (i) s += ",";
    // For i = 7 this gives "Obj7" at [7, 0, 1] with a Counter value of 7; three components each
    // make 3,000 in the scene.
    s +=
        "{\"name\": \"Obj" + std::to_string(i) + "\", \"tag\": \"Thing\", \"position\": [" +
        std::to_string(i) +
        ", 0, 1], \"components\": [{\"type\": \"Counter\", \"value\": " + std::to_string(i) +
        ", \"speed\": 2.5}, {\"type\": \"Spinner\", \"angle\": 45}, {\"type\": \"Quiet\", \"note\": \"n\"}]}";
  }
  return s + "]}";
}

void BM_LoadScene1000Objects(benchmark::State& state) {
  // Built once outside the loop, so composing the JSON stays out of the load time.
  const std::string text = ThousandObjects();
  for (auto _ : state) {
    std::vector<std::string> errors;
    auto scene = SceneLoader::LoadFromText("Thousand", text, errors);
    if (!scene) state.SkipWithError("scene refused");
    // release() gives up the local pointer's ownership, so leaving the iteration does not delete
    // the installed scene.
    Engine::InstallScene(scene.release());  // Awake/OnEnable included
  }
  state.SetLabel("no slower than 6.4-7.4 ms");
  Engine::InstallScene(nullptr);
}
BENCHMARK(BM_LoadScene1000Objects)->Unit(benchmark::kMillisecond);

void BM_Frame1000x3(benchmark::State& state) {
  std::vector<std::string> errors;
  Engine::InstallScene(SceneLoader::LoadFromText("Thousand", ThousandObjects(), errors).release());
  // One untimed frame first keeps work done only on a scene's first frame out of the figure.
  Engine::RunFrame(1.f / 60);
  for (auto _ : state) Engine::RunFrame(1.f / 60);
  state.SetLabel("trivial components, every one with an Update");
  Engine::InstallScene(nullptr);
}
BENCHMARK(BM_Frame1000x3)->Unit(benchmark::kMicrosecond);

// A template of 6 objects (a body and five parts), 2-3 components each, references between the parts.
GameObject* SixObjectTemplate() {
  // The body and Head point at each other, so references run both up and down the tree; Legs alone
  // has no Linker.
  const std::string text = R"({"objects": [], "templates": {"Zombie": {
    "components": [{"type": "Counter", "value": 3, "speed": 1.5}, {"type": "Linker", "target": "Zombie/Head",
                    "path": [1, 2, 3], "label": "body"}],
    "children": [
      {"name": "Head", "components": [{"type": "Spinner"}, {"type": "Linker", "target": "Zombie"}]},
      {"name": "ArmL", "components": [{"type": "Quiet", "note": "left"}, {"type": "Linker", "target": "Zombie/Head"}]},
      {"name": "ArmR", "components": [{"type": "Quiet", "note": "right"}, {"type": "Linker", "target": "Zombie/ArmL"}]},
      {"name": "Legs", "position": [0, -1, 0], "components": [{"type": "Spinner"}, {"type": "Counter"}]},
      {"name": "Eye", "components": [{"type": "Quiet"}, {"type": "Linker", "target": "Zombie/Head", "path": [4]}]}
    ]}}})";
  std::vector<std::string> errors;
  Engine::InstallScene(SceneLoader::LoadFromText("Bench", text, errors).release());
  return Engine::ActiveScene()->FindTemplate("Zombie");
}

// Copy is a template argument, so another way of copying can be timed by the same loop through a
// direct call.
template <GameObject* (*Copy)(const GameObject*)>
void Instantiate6(benchmark::State& state, const char* goal) {
  const GameObject* zombie = SixObjectTemplate();
  std::vector<GameObject*> made;
  for (auto _ : state) {
    made.push_back(Copy(zombie));
    // Copies are destroyed in batches with the clock stopped, which bounds how many are alive and
    // pauses only once per 256. With 1,000 iterations that happens at 256, 512 and 768, and 232
    // copies remain when the loop ends. clear() keeps the vector's capacity, so later batches
    // don't reallocate.
    if (made.size() == 256) {
      state.PauseTiming();
      for (GameObject* go : made) DestroyImmediate(go);
      made.clear();
      state.ResumeTiming();
    }
  }
  state.SetLabel(goal);
  Engine::InstallScene(nullptr);
}
// Gives Instantiate the exact signature that the Copy parameter takes.
GameObject* ByFieldCopy(const GameObject* g) {
  return Instantiate(g);
}
void BM_Instantiate6_After_FieldCopy(benchmark::State& state) {
  Instantiate6<&ByFieldCopy>(state, "goal <= 8 us");
}
BENCHMARK(BM_Instantiate6_After_FieldCopy)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  Debug::SetConsoleOutput(false);
  // The four types are touched before any benchmark runs, because scene text refers to them only
  // by name.
  Counter::StaticType();
  Spinner::StaticType();
  Quiet::StaticType();
  Linker::StaticType();
  // Takes argc by address because it removes the benchmark flags it recognises; it has to come
  // before the run for them to count.
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
