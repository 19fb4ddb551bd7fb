/*
 * Starts and stops the engine's modules in one fixed order and registers the types of engine and
 * game. The platform comes up first, because the log path is built from its save folder and is
 * then handed to the audio module too. Shutdown runs in the reverse order of start-up, and a
 * screenshot request goes straight on to the renderer.
 */
#include "app/Modules.h"

#include "engine/audio/Audio.h"
#include "engine/bridge/ColliderMeshes.h"
#include "engine/bridge/ModelInstance.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineStats.h"
#include "engine/core/TypeRegistry.h"
#include "engine/gui/GuiService.h"
#include "engine/input/Input.h"
#include "engine/input/InputModule.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Files.h"
#include "engine/platform/Platform.h"
#include "engine/render/Canvas.h"
#include "engine/render/Render.h"
#include "game/ads/GameAds.h"
#include "game/core/GameCore.h"
#include "game/creatures/GameCreatures.h"
#include "game/environment/GameEnvironment.h"
#include "game/player/GamePlayer.h"
#include "game/story/GameStory.h"
#include "game/worldgen/GameWorldgen.h"
#include "game/ui/GameUi.h"

namespace tarnel {

bool RegisterAllTypes() {
  engine::EngineStats::StaticType();
  engine::RegisterInputTypes();
  engine::RegisterPhysicsTypes();
  engine::RegisterRenderTypes();
  engine::ConnectColliderMeshes();
  engine::RegisterBridgeTypes();
  engine::RegisterAudioTypes();
  RegisterGameCoreTypes();
  RegisterGameEnvironmentTypes();
  RegisterGamePlayerTypes();
  RegisterGameStoryTypes();
  RegisterGameWorldgenTypes();
  RegisterGameCreaturesTypes();
  RegisterGameUiTypes();
  RegisterGameAdsTypes();
  // Asked after the last registration, so a shared name is found whichever groups the two types
  // came from.
  return engine::TypeRegistry::Clashes().empty();
}

bool StartModules(const ModuleOptions& o, std::string& error) {
  engine::Application::headless = o.headless;
  engine::Platform::Options po;
  po.dataDir = o.dataDir;
  po.saveDir = o.saveDir;
  po.platform = o.platform;
  engine::Platform::Initialize(po);
  // Built after Platform::Initialize has received saveDir. The log lies among the saved files,
  // which is why ReadSaveFiles skips it by name.
  const std::string logFile = engine::Files::Join(engine::Application::persistentDataPath, "tarnel.log");
  engine::Debug::SetLogFile(logFile);
  engine::Engine::SetMissingSceneFallback("Men");  // a level that is not there leads back to the menu
  engine::InputModule::Initialize(o.headless);
  if (!engine::Render::Initialize(o.headless, o.width, o.height)) {
    error = "cannot open a window";
    return false;
  }
  // Input flips mouse y by the screen height: it must know the size the window really got.
  engine::Input::SetScreenSize(engine::Canvas::ScreenWidth(), engine::Canvas::ScreenHeight());
  engine::Physics::Initialize();
  engine::Audio::Initialize(o.headless, logFile);
  engine::Gui::Initialize();
  return true;
}

// Play also calls this after a failed start, when Physics, Audio and Gui had no Initialize, so
// their Shutdown has to cope with that.
void StopModules() {
  engine::Gui::Shutdown();
  engine::Audio::Shutdown();
  engine::Physics::Shutdown();
  engine::Render::Shutdown();
  engine::InputModule::Shutdown();
  engine::Platform::Shutdown();
}

bool Screenshot(const std::string& path) {
  return engine::Render::Screenshot(path);
}

}  // namespace tarnel
