#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Log, Warning, Error };

// The debug log: a log file in the persistent data folder and listeners (the automation console and
// tests) get every line; the terminal gets warnings and errors only.
namespace Debug {
void Log(std::string_view message);
void LogWarning(std::string_view message);
void LogError(std::string_view message);
void Write(LogLevel level, std::string_view message);

// Opens (appends to) the log file, which rotates at a few megabytes; an unwritable path is reported and
// the log goes on without it.
void SetLogFile(const std::string& path);
void SetConsoleOutput(bool on);
using Listener = std::function<void(LogLevel, std::string_view)>;
int AddListener(Listener listener);
void RemoveListener(int id);
const char* LevelName(LogLevel level);  // "log", "warning", "error"
}  // namespace Debug

}  // namespace engine
