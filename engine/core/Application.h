#pragma once
#include <string>

namespace engine {

// Where the program's files live, and whether it should stop.
struct Application {
  static inline std::string dataPath;            // shipped, read-only data (scenes, texts, sounds)
  static inline std::string persistentDataPath;  // saved games, settings, the log
  static inline bool isFocused = true;
  static inline bool headless = false;

  static void Quit() { quitRequested_ = true; }
  static bool QuitRequested() { return quitRequested_; }
  static void ResetQuit() { quitRequested_ = false; }

 private:
  static inline bool quitRequested_ = false;
};

}  // namespace engine
