#pragma once
// Start-up and shut-down of every engine module and the game's types, in one place.
#include <string>

namespace tarnel {

struct ModuleOptions {
  bool headless = false;
  int width = 1280;
  int height = 720;
  std::string dataDir;
  std::string saveDir;
  int platform = -1;
};

// Every component and record type of the engine and the game; false when two share a name (each clash
// is logged), which the game must not start with.
bool RegisterAllTypes();
// False with a reason when a module cannot start (no display, for one).
bool StartModules(const ModuleOptions& options, std::string& error);
void StopModules();
bool Screenshot(const std::string& path);

}  // namespace tarnel
