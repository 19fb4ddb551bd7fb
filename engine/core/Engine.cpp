#include "engine/core/Engine.h"

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/LoadContext.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

namespace engine::Engine {

namespace {
struct State {
  std::vector<EngineService*> services;
  InterfacePasses* passes = nullptr;
  std::unique_ptr<Scene> scene;
  std::string pendingLoad;
  float fixedAccumulator = 0;
  bool inFrame = false;
};
State& state() {
  static State s;
  return s;
}

constexpr int kMaxFixedStepsPerFrame = 8;  // a long stall must not snowball

void ApplySettings(const Scene& scene) {
  if (scene.settings().empty()) return;
  const auto doc = nlohmann::json::parse(scene.settings(), nullptr, false);
  if (!doc.is_object()) return;
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    const TypeInfo* type = TypeRegistry::Find(it.key());
    if (!type || !it->is_object()) continue;
    for (auto f = it->begin(); f != it->end(); ++f) {
      const FieldInfo* fi = type->FindField(f.key());
      if (!fi || !fi->IsStatic()) continue;
      LoadContext ctx;
      ctx.scene = Engine::ActiveScene();
      ctx.immediate = true;
      std::string err;
      if (!fi->codec->Read(fi->address, *f, ctx, err))
        Debug::LogError(scene.name() + ".json: settings > " + type->name + "." + f.key() + ": " + err);
    }
  }
}
}  // namespace

void AddService(EngineService* service) {
  auto& v = state().services;
  if (std::find(v.begin(), v.end(), service) == v.end()) v.push_back(service);
}

void RemoveService(EngineService* service) {
  auto& v = state().services;
  v.erase(std::remove(v.begin(), v.end(), service), v.end());
}

void SetInterfacePasses(InterfacePasses* passes) {
  state().passes = passes;
}

Scene* ActiveScene() {
  return state().scene.get();
}

void InstallScene(Scene* scene) {
  State& s = state();
  if (s.scene) {
    for (EngineService* sv : s.services) sv->SceneUnloading(*s.scene);
    // The old scene dies while no scene is active, so its OnDestroy finds nothing of the new one.
    std::unique_ptr<Scene> old = std::move(s.scene);
    old.reset();
  }
  s.scene.reset(scene);
  s.fixedAccumulator = 0;
  if (!scene) return;
  ApplySettings(*scene);
  for (EngineService* sv : s.services) sv->SceneLoaded(*scene);
  if (scene->loading()) scene->Activate();
}

bool LoadScene(const std::string& name) {
  // Inside a frame the running scene is being walked: its objects must live until the frame ends.
  if (state().inFrame) {
    LoadSceneAtEndOfFrame(name);
    return true;
  }
  std::vector<std::string> errors;
  std::unique_ptr<Scene> scene = SceneLoader::Load(name, errors);
  if (!scene) {
    for (const std::string& e : errors) Debug::LogError(e);
    Debug::LogError("scene \"" + name + "\" was not loaded" +
                    (state().scene ? "; \"" + state().scene->name() + "\" goes on" : std::string()));
    return false;
  }
  InstallScene(scene.release());
  return true;
}

void LoadSceneAtEndOfFrame(const std::string& name) {
  state().pendingLoad = name;
}
const std::string& PendingSceneLoad() {
  return state().pendingLoad;
}

void RunFrame(float realDeltaTime) {
  State& s = state();
  Time::unscaledDeltaTime = realDeltaTime;
  Time::deltaTime = realDeltaTime * Time::timeScale;
  Time::unscaledTime += realDeltaTime;
  Time::time += Time::deltaTime;
  Time::frameCount += 1;
  Time::AdvanceClock(realDeltaTime);

  s.inFrame = true;
  auto services = s.services;  // a service may add or remove services
  for (EngineService* sv : services) sv->BeginFrame();
  if (Scene* scene = s.scene.get()) {
    scene->StartPending();
    scene->Update();
  }
  s.fixedAccumulator += Time::deltaTime;
  int steps = 0;
  while (s.fixedAccumulator >= Time::fixedDeltaTime && steps < kMaxFixedStepsPerFrame) {
    for (EngineService* sv : services) sv->FixedStep(Time::fixedDeltaTime);
    s.fixedAccumulator -= Time::fixedDeltaTime;
    ++steps;
  }
  if (steps == kMaxFixedStepsPerFrame) s.fixedAccumulator = 0;
  if (Scene* scene = s.scene.get()) scene->LateUpdate();
  for (EngineService* sv : services) sv->AfterLateUpdate();
  if (Scene* scene = s.scene.get()) {
    if (InterfacePasses* passes = s.passes)
      passes->Run([scene, passes] { scene->OnGUI(passes); });
    else
      scene->OnGUI();
  }
  for (EngineService* sv : services) sv->Present();
  if (Scene* scene = s.scene.get()) scene->ProcessDestroys();
  s.inFrame = false;
  if (!s.pendingLoad.empty()) {
    const std::string name = std::move(s.pendingLoad);
    s.pendingLoad.clear();
    LoadScene(name);
  }
}

void SetFocus(bool focused) {
  Application::isFocused = focused;
  if (Scene* scene = ActiveScene()) scene->ApplicationFocus(focused);
}

void Shutdown() {
  State& s = state();
  if (s.scene) s.scene->ApplicationQuit();
  InstallScene(nullptr);
  s.pendingLoad.clear();
}

}  // namespace engine::Engine
