/*
 * Prepares what the game needs from its host: the data and save folders, the key-value store, the
 * platform number and the per-frame polling of web requests. Initialize fills a State kept by
 * EngineContext, which the accessors read, and Shutdown saves the store before it lets go of the
 * web client and the frame service. Language detection keeps no state: it tries environment
 * variables, then the backend's locale, and ends at English.
 */
#include "engine/platform/Platform.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineContext.h"
#include "engine/platform/Files.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Web.h"
#include "engine/platform/backend/Internal.h"
#include "engine/platform/backend/System.h"

#ifndef TARNEL_VERSION
#define TARNEL_VERSION "0.0.0"
#endif

namespace engine::Platform {

namespace {

// Step 1 of the frame: finished web requests call back here.
class PlatformService : public EngineService {
 public:
  void BeginFrame() override {
    // Client() would create a client here; a game that makes no requests needs none.
    if (WebClient* web = Web::ExistingClient()) web->Poll();
  }
};

struct State {
  bool initialized = false;
  bool serviceAdded = false;
  int platform = Desktop;
  KeyValueStore store;
  PlatformService service;
};

State& state() {
  return EngineContext::Get<State>(StateLayer::Core);
}

// Resolves "." and ".." by text alone, without following links: "/srv/game/../save/" becomes
// "/srv/save". A lone "/" keeps its slash.
std::string Absolute(const std::string& path) {
  std::error_code ec;
  std::string out = std::filesystem::absolute(path, ec).lexically_normal().string();
  if (ec) out = path;
  while (out.size() > 1 && out.back() == '/') out.pop_back();
  return out;
}

}  // namespace

bool Initialize(const Options& options) {
  State& s = state();
  // A second Initialize closes the first one, so its store is saved and the service is not added
  // twice.
  if (s.initialized) Shutdown();

  Application::dataPath = Absolute(options.dataDir.empty() ? Files::DefaultDataPath() : options.dataDir);
  std::error_code ec;
  if (!std::filesystem::is_directory(Application::dataPath, ec))
    Debug::LogWarning("Data folder " + Application::dataPath + " not found");

  Application::persistentDataPath =
      Absolute(options.saveDir.empty() ? Files::DefaultPersistentDataPath() : options.saveDir);
  const bool saveFolderOk = Files::EnsureFolder(Application::persistentDataPath);
  // Our atomic writes that were cut short (a kill, a power cut) leave their temporaries behind.
  if (saveFolderOk) {
    if (const int n = Files::RemoveStaleTemporaries(Application::persistentDataPath); n > 0)
      Debug::Log("Removed " + std::to_string(n) + " unfinished save file(s) from " +
                 Application::persistentDataPath);
  }

  // Reset first: with the default of -1, the number set by an earlier run would otherwise stay.
  s.platform = Desktop;
  if (options.platform >= 0) SetPlatformNumber(options.platform);

  // A new store replaces the earlier one, so nothing old stays in it when there is no save folder
  // or file name.
  s.store = KeyValueStore();
  if (saveFolderOk && !options.storeFile.empty())
    s.store.Open(Files::Join(Application::persistentDataPath, options.storeFile));

  if (options.addService) {
    Engine::AddService(&s.service);
    s.serviceAdded = true;
  }
  // Set even when the save folder failed, so Shutdown still unregisters the service.
  s.initialized = true;
  return saveFolderOk;
}

void Shutdown() {
  State& s = state();
  if (!s.initialized) return;
  if (!s.store.Path().empty()) s.store.Save();
  Web::ReleaseClient();
  if (s.serviceAdded) Engine::RemoveService(&s.service);
  s.serviceAdded = false;
  s.initialized = false;
}

bool Initialized() {
  return state().initialized;
}

bool ParsePlatform(std::string_view name, int& number) {
  static constexpr std::string_view kNames[] = {"desktop", "android", "touch", "web"};
  // The index is the platform number, so the names must keep the order of the constants in
  // Platform.h.
  for (int i = 0; i < 4; ++i) {
    if (name == kNames[i]) {
      number = i;
      return true;
    }
  }
  return false;
}

int PlatformNumber() {
  return state().platform;
}

void SetPlatformNumber(int number) {
  if (number < Desktop || number > WebPlayer) {
    Debug::LogWarning("Platform number " + std::to_string(number) + " is not 0-3; staying on desktop");
    number = Desktop;
  }
  state().platform = number;
}

std::string LanguageFromLocale(std::string_view locale) {
  // The colon ends the first entry of a LANGUAGE list: "de:en" gives "de". The length check below
  // drops "C" and "POSIX".
  const size_t end = locale.find_first_of("_-.@:");
  std::string code(locale.substr(0, end));
  if (code.size() < 2 || code.size() > 3) return {};
  for (char& c : code) {
    if (!std::isalpha(static_cast<unsigned char>(c))) return {};
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return code;
}

std::string SystemLanguage() {
  // The POSIX order first: SDL reads LANG before LC_ALL on this system, which gets overrides backwards.
  for (const char* var : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    if (const char* v = std::getenv(var)) {
      // A value without a usable code, such as LC_ALL=C, does not end the search: LANG=ru_RU.UTF-8
      // after it still gives "ru".
      if (std::string code = LanguageFromLocale(v); !code.empty()) return code;
    }
  }
  std::string code = LanguageFromLocale(platform_backend::PreferredLocale());
  return code.empty() ? "en" : code;
}

const char* Version() {
  return TARNEL_VERSION;
}

void Quit() {
  Application::Quit();
}

KeyValueStore& Store() {
  return state().store;
}

}  // namespace engine::Platform
