#include "GameSupport.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "app/Modules.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderWorld.h"

namespace fuzz {

namespace {
// The way the game leaves: components first, then the modules, before static lists go.
void StopHeadless() {
  engine::Engine::Shutdown();
  tarnel::StopModules();
}
}  // namespace

void RegisterGame() {
  QuietEngine();
  tarnel::RegisterAllTypes();
}

void StartHeadless() {
  RegisterGame();
  tarnel::ModuleOptions options;
  options.headless = true;
  options.dataDir = TARNEL_DATA_DIR;
  options.saveDir = ScratchDir();
  std::string error;
  if (!tarnel::StartModules(options, error)) {
    std::fprintf(stderr, "cannot start the headless modules: %s\n", error.c_str());
    std::abort();
  }
  // Lists made on first use die before a handler registered earlier runs: make them now, so the scene
  // still finds them when it goes at exit.
  engine::RenderWorld::Cameras();
  engine::RenderWorld::Lights();
  engine::RenderWorld::MeshRenderers();
  engine::RenderWorld::TextMeshes();
  engine::RenderWorld::ParticleSystems();
  std::atexit(&StopHeadless);
}

}  // namespace fuzz
