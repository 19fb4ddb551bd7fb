// A scene text that builds is installed into the headless engine and played for a few frames: Awake,
// OnEnable, Start, the fixed step, rendering and the interface all run over what the text made.
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "GameSupport.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::StartHeadless();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> errors;
  std::unique_ptr<engine::Scene> scene =
      engine::SceneLoader::LoadFromText("Fuzz", std::string(fuzz::Bytes(data, size)), errors);
  if (!scene) return 0;
  engine::Application::ResetQuit();
  engine::Engine::InstallScene(scene.release());
  // Three frames reach Start, a fixed step (50 Hz) and an end-of-frame load asked for in Awake.
  for (int i = 0; i < 3; ++i) engine::Engine::RunFrame(1.0f / 30);
  return 0;
}
