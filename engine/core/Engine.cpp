#include "engine/core/Engine.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/EngineContext.h"
#include "engine/core/EngineStats.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Time.h"

namespace engine::Engine {

namespace {
struct State {
  std::vector<EngineService*> services;
  InterfacePasses* passes = nullptr;
  std::unique_ptr<Scene> scene;
  std::string pendingLoad;
  std::string missingSceneFallback;
  float fixedAccumulator = 0;
  bool runningLoads = false;  // RunPendingLoad's loop is on the stack
};
State& state() {
  return EngineContext::Get<State>(StateLayer::Core);
}

constexpr int kMaxFixedStepsPerFrame = 8;  // a long stall must not snowball
constexpr int kMaxChainedLoads = 16;       // a level whose Awake loads a level, and so on

void RunPendingLoad() {
  State& s = state();
  // A level that asks for a load while it is installed (from Awake) leaves it to the loop below, which
  // counts it: loading it here, inside the install, would nest a load in a load without end.
  if (s.runningLoads) return;
  s.runningLoads = true;
  for (int chain = 0; !s.pendingLoad.empty(); ++chain) {
    if (chain == kMaxChainedLoads) {
      Debug::LogError("scene \"" + s.pendingLoad + "\" not loaded: levels keep loading levels");
      s.pendingLoad.clear();
      break;
    }
    const std::string name = std::move(s.pendingLoad);
    s.pendingLoad.clear();
    detail::loadWaiting = false;
    if (!s.missingSceneFallback.empty() && name != s.missingSceneFallback) {
      const std::vector<std::string> names = SceneLoader::SceneNames();
      if (!std::binary_search(names.begin(), names.end(), name)) {
        Debug::LogError("there is no scene \"" + name + "\"; going to \"" + s.missingSceneFallback + "\"");
        s.pendingLoad = s.missingSceneFallback;
        continue;
      }
    }
    LoadScene(name);
  }
  s.runningLoads = false;
  detail::loadWaiting = false;
}
}  // namespace

void detail::SafePoint() {
  RunPendingLoad();
}

void detail::DropScene() {
  State& s = state();
  ComponentCall call;
  std::unique_ptr<Scene> old = std::move(s.scene);
  s.pendingLoad.clear();
  loadWaiting = false;
  old.reset();
  loadWaiting = false;
}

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
  ComponentCall call;  // the old scene's OnDestroy and the new one's Awake are component code
  if (s.scene) {
    for (EngineService* sv : s.services) sv->SceneUnloading(*s.scene);
    // The old scene dies while no scene is active, so its OnDestroy finds nothing of the new one.
    std::unique_ptr<Scene> old = std::move(s.scene);
    old.reset();
  }
  s.scene.reset(scene);
  s.fixedAccumulator = 0;
  if (!scene) return;
  scene->ApplySettings();
  for (EngineService* sv : s.services) sv->SceneLoaded(*scene);
  if (scene->loading()) scene->Activate();
}

bool LoadScene(const std::string& name) {
  // Inside component code the running scene is being walked: its objects must live until that ends.
  if (detail::callDepth > 0) {
    state().pendingLoad = name;
    detail::loadWaiting = true;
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

void SetMissingSceneFallback(const std::string& name) {
  state().missingSceneFallback = name;
}

void LoadSceneAtEndOfFrame(const std::string& name) {
  state().pendingLoad = name;
}
const std::string& PendingSceneLoad() {
  return state().pendingLoad;
}

void RunFrame(float realDeltaTime) {
  State& s = state();
  EngineStats::FrameStarted();
  Time::Current().unscaledDeltaTime = realDeltaTime;
  Time::Current().deltaTime = realDeltaTime * Time::Current().timeScale;
  Time::Current().unscaledTime += realDeltaTime;
  Time::Current().time += Time::Current().deltaTime;
  Time::Current().frameCount += 1;
  Time::AdvanceClock(realDeltaTime);
  {
    ComponentCall frame;
    auto services = s.services;  // a service may add or remove services
    for (EngineService* sv : services) sv->BeginFrame();
    if (Scene* scene = s.scene.get()) {
      scene->StartPending();
      scene->Update();
    }
    s.fixedAccumulator += Time::Current().deltaTime;
    int steps = 0;
    while (s.fixedAccumulator >= Time::Current().fixedDeltaTime && steps < kMaxFixedStepsPerFrame) {
      for (EngineService* sv : services) sv->FixedStep(Time::Current().fixedDeltaTime);
      s.fixedAccumulator -= Time::Current().fixedDeltaTime;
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
    // Loads asked for by LoadSceneAtEndOfFrame wait for this point too.
    if (!s.pendingLoad.empty()) detail::loadWaiting = true;
  }
}

void SetFocus(bool focused) {
  Application::isFocused = focused;
  ComponentCall call;
  if (Scene* scene = ActiveScene()) scene->ApplicationFocus(focused);
}

void Shutdown() {
  State& s = state();
  {
    ComponentCall call;
    if (s.scene) s.scene->ApplicationQuit();
    InstallScene(nullptr);
    s.pendingLoad.clear();
    detail::loadWaiting = false;
  }
}

}  // namespace engine::Engine
