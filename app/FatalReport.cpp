/*
 * Keeps the latest log lines in a fixed ring and prints them to standard error when the process
 * dies. A log listener fills the ring while the game runs; a later call adds the log and replay
 * paths. Signals and uncaught exceptions end in the same report writer, after which the process
 * still dies, by its signal or by abort.
 */
#include "app/FatalReport.h"

#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "app/Replay.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"

namespace tarnel::FatalReport {
namespace {
// Fixed buffers, so a report written from a signal handler needs no allocation.
constexpr size_t kLines = 20, kWidth = 240;
struct Tail {
  std::array<std::array<char, kWidth>, kLines> lines{};
  size_t next = 0, count = 0;
  std::array<char, 512> logPath{};
  std::array<char, 512> replayPath{};
};
Tail& T() {
  static Tail t;
  return t;
}

void Out(const char* s) {
  const size_t n = std::strlen(s);
  if (n > 0 && ::write(STDERR_FILENO, s, n) < 0) return;
}

// Copies at most 511 characters. The arrays start zeroed and their last byte is never written
// here, so a longer path is cut but still ends in a zero.
void Copy(std::array<char, 512>& to, const std::string& from) {
  std::strncpy(to.data(), from.c_str(), to.size() - 1);
}

void OnSignal(int sig) {
  Write(sig == SIGSEGV ? "a memory fault (SIGSEGV)"
        : sig == SIGABRT ? "an abort (SIGABRT)"
        : sig == SIGFPE  ? "an arithmetic fault (SIGFPE)"
        : sig == SIGBUS  ? "a bus error (SIGBUS)"
                         : "a fatal signal");
  // With the default action back in place, raise ends the process by the original signal instead
  // of entering this handler again.
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

void OnTerminate() {
  std::string what = "an exception nobody caught";
  if (auto e = std::current_exception()) {
    try {
      std::rethrow_exception(e);
    } catch (const std::exception& x) {
      what += ": ";
      what += x.what();
    } catch (...) {
    }
  }
  Write(what.c_str());
  // The report is already out, so OnSignal must not answer the abort with a second one.
  std::signal(SIGABRT, SIG_DFL);
  std::abort();
}
}  // namespace

void Install() {
  engine::Debug::AddListener([](engine::LogLevel level, std::string_view line) {
    Tail& t = T();
    auto& slot = t.lines[t.next];
    const std::string text = std::string("[") + engine::Debug::LevelName(level) + "] " + std::string(line);
    std::strncpy(slot.data(), text.c_str(), kWidth - 1);
    slot[kWidth - 1] = 0;
    t.next = (t.next + 1) % kLines;
    if (t.count < kLines) ++t.count;
  });
  for (int sig : {SIGSEGV, SIGABRT, SIGFPE, SIGBUS}) std::signal(sig, &OnSignal);
  std::set_terminate(&OnTerminate);
}

void RunStarted() {
  Tail& t = T();
  Copy(t.logPath, engine::Application::persistentDataPath + "/tarnel.log");
  if (Replay::Recording()) Copy(t.replayPath, Replay::FileName());
}

void Write(const char* what) {
  Tail& t = T();
  Out("\nTarnel stopped on ");
  Out(what);
  Out(".\nThe last lines of the log:\n");
  if (t.count == 0) Out("  (none)\n");
  for (size_t i = 0; i < t.count; ++i) {
    Out("  ");
    // Starts at the oldest line: after 23 lines next is 3 and count 20, so i = 0 reads slot 3;
    // after 5 lines both are 5 and it reads slot 0.
    Out(t.lines[(t.next + kLines - t.count + i) % kLines].data());
    Out("\n");
  }
  if (t.logPath[0]) {
    Out("The whole log: ");
    Out(t.logPath.data());
    Out("\n");
  }
  if (t.replayPath[0]) {
    Out("The replay of this run: ");
    Out(t.replayPath.data());
    Out("\n");
  }
  Out("Please attach them to your bug report.\n");
}

}  // namespace tarnel::FatalReport
