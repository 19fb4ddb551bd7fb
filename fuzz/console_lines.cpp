// Console lines (one command a line, as scripts and standard input give them) against the Sandbox played
// headless: never a crash, whatever the bytes. Each input starts from a freshly loaded Sandbox.
#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "GameSupport.h"
#include "app/Console.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"

namespace {

constexpr int kMaxLines = 64;
constexpr int kMaxFrames = 8;  // per "frames" line: a count in the millions is valid and only slow

// "frames 1000000" is a legal script; the harness shortens it so each input stays quick.
std::string Bounded(std::string_view line) {
  size_t i = line.find_first_not_of(" \t");
  if (i == std::string_view::npos || line.substr(i, 6) != "frames") return std::string(line);
  i = line.find_first_not_of(" \t", i + 6);
  if (i == std::string_view::npos) return std::string(line);
  long n = 0;
  auto r = std::from_chars(line.data() + i, line.data() + line.size(), n);
  if (r.ec == std::errc::result_out_of_range || (r.ec == std::errc() && n > kMaxFrames))
    return std::string(line.substr(0, i)) + std::to_string(kMaxFrames) +
           std::string(r.ptr, line.data() + line.size());
  return std::string(line);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::StartHeadless();
  if (!engine::Engine::LoadScene("Sandbox")) {
    std::fprintf(stderr, "the Sandbox does not load\n");
    std::abort();
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::Application::ResetQuit();
  engine::Engine::LoadScene("Sandbox");
  auto runFrames = [](int n) {
    for (int i = 0; i < n && i < kMaxFrames && !engine::Application::QuitRequested(); ++i)
      engine::Engine::RunFrame(1.0f / 60);
  };
  tarnel::Console console({runFrames, nullptr});  // no screenshots: nothing to draw headless
  const std::string_view input = fuzz::Bytes(data, size);
  size_t start = 0;
  for (int n = 0; n < kMaxLines && start <= input.size(); ++n) {
    size_t end = input.find('\n', start);
    if (end == std::string_view::npos) end = input.size();
    if (!console.Execute(Bounded(input.substr(start, end - start)))) break;
    start = end + 1;
  }
  return 0;
}
