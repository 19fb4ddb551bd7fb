#include "engine/core/Debug.h"

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/spdlog.h>

#include <cstdio>
#include <map>
#include <memory>

namespace engine::Debug {

namespace {
struct State {
  std::shared_ptr<spdlog::logger> file;
  bool console = true;
  std::map<int, Listener> listeners;
  int nextId = 1;
};
State& state() {
  static State s;
  return s;
}
}  // namespace

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Log:
      return "log";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "log";
}

void Write(LogLevel level, std::string_view message) {
  State& s = state();
  // The terminal gets warnings and errors; the plain log lines (what was saved where, which quest moved)
  // are for the log file and the listeners.
  if (s.console && level != LogLevel::Log) {
    std::FILE* out = stdout;  // one stream keeps log lines in order with the console output
    std::fprintf(out, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()), message.data());
    std::fflush(out);
  }
  if (s.file) {
    const auto lv = level == LogLevel::Error     ? spdlog::level::err
                    : level == LogLevel::Warning ? spdlog::level::warn
                                                 : spdlog::level::info;
    s.file->log(lv, "{}", message);
  }
  // Copy: a listener may add or remove listeners.
  auto listeners = s.listeners;
  for (auto& [id, l] : listeners) l(level, message);
}

void Log(std::string_view m) {
  Write(LogLevel::Log, m);
}
void LogWarning(std::string_view m) {
  Write(LogLevel::Warning, m);
}
void LogError(std::string_view m) {
  Write(LogLevel::Error, m);
}

void SetLogFile(const std::string& path) {
  State& s = state();
  try {
    // A few megabytes at most, the older part kept as the ".1" file: a long game never fills the disk.
    s.file = std::make_shared<spdlog::logger>(
        "tarnel", std::make_shared<spdlog::sinks::rotating_file_sink_mt>(path, 4 * 1024 * 1024, 1));
    s.file->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
    s.file->flush_on(spdlog::level::info);
  } catch (const std::exception& e) {
    s.file.reset();
    LogWarning(std::string("cannot open the log file ") + path + ": " + e.what());
  }
}

void SetConsoleOutput(bool on) {
  state().console = on;
}

int AddListener(Listener listener) {
  State& s = state();
  const int id = s.nextId++;
  s.listeners.emplace(id, std::move(listener));
  return id;
}

void RemoveListener(int id) {
  state().listeners.erase(id);
}

}  // namespace engine::Debug
