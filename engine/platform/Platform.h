#pragma once
#include <string>
#include <string_view>

namespace engine {

class KeyValueStore;

namespace Platform {

// The platform numbers the game tests.
inline constexpr int Desktop = 0;
inline constexpr int Android = 1;
inline constexpr int Touch = 2;  // the second touch platform
inline constexpr int WebPlayer = 3;

struct Options {
  std::string dataDir;                       // --data-dir; empty: Files::DefaultDataPath()
  std::string saveDir;                       // --save-dir; empty: Files::DefaultPersistentDataPath()
  int platform = -1;                         // --platform; -1: the build's own (desktop)
  std::string storeFile = "KeyValues.json";  // the key-value store, inside the save folder
  bool addService = true;                    // advance web requests in Engine::RunFrame
};

// Fills Application::dataPath and persistentDataPath (creating the latter), opens the key-value store
// and registers the frame service. False when the save folder cannot be created; the game still runs
// (and every failed save is logged).
bool Initialize(const Options& options = {});
// Saves the store, drops pending web requests without their callbacks, unregisters the service.
void Shutdown();
bool Initialized();

// "desktop", "android", "touch", "web" -> 0..3; false for anything else.
bool ParsePlatform(std::string_view name, int& number);
int PlatformNumber();
void SetPlatformNumber(int number);

// Two-letter code of the user's first preferred language ("en", "ru", ...), "en" when unknown.
std::string SystemLanguage();
// "ru_RU.UTF-8", "pt-BR", "uk" -> "ru", "pt", "uk"; "C", "POSIX" and junk -> "".
std::string LanguageFromLocale(std::string_view locale);

// The program's version, "MAJOR.MINOR.PATCH".
const char* Version();
// Asks the main loop to stop at the end of the frame.
void Quit();

// The store opened by Initialize.
KeyValueStore& Store();

}  // namespace Platform
}  // namespace engine
