#include "FuzzSupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"

namespace fuzz {

namespace {
std::string gScratch;

void RemoveScratch() {
  std::error_code ec;
  if (!gScratch.empty()) std::filesystem::remove_all(gScratch, ec);
}
}  // namespace

void QuietEngine() {
  // TARNEL_FUZZ_LOG=1 keeps the log lines, to see what the engine made of one input.
  const char* log = std::getenv("TARNEL_FUZZ_LOG");
  engine::Debug::SetConsoleOutput(log && *log == '1');
  engine::Application::dataPath = TARNEL_DATA_DIR;
  engine::Application::persistentDataPath = ScratchDir();
}

const std::string& ScratchDir() {
  if (gScratch.empty()) {
    // Memory-backed when the machine has it: some readers write a file for every input.
    const char* base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : P_tmpdir;
    std::string pattern = std::string(base) + "/tarnel-fuzz-XXXXXX";
    if (!mkdtemp(pattern.data())) {
      std::perror("mkdtemp");
      std::abort();
    }
    gScratch = pattern;
    std::atexit(&RemoveScratch);
  }
  return gScratch;
}

void Violation(const std::string& what) {
  std::fprintf(stderr, "==fuzz== property broken: %s\n", what.c_str());
  std::abort();
}

}  // namespace fuzz
