// Console lines (one command a line, as scripts and standard input give them) against the Sandbox played
// headless: never a crash, whatever the bytes. The Sandbox is loaded once and kept: before each input
// its class-wide fields go back to what the load left, the quit flag and the input devices are reset,
// and it is loaded again only when an input left it (a load, a quit) and after every kReloadEvery inputs,
// so that what inputs did to its objects does not pile up.
#include <charconv>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "GameSupport.h"
#include "app/Console.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"

namespace {

constexpr int kMaxLines = 64;
constexpr int kReloadEvery = 200;
constexpr int kMaxFrames = 8;  // per "frames" or "soak" line: a count in the millions is valid and only slow
constexpr int kMaxFramesPerInput = 8;  // frames are most of an input's time

// "frames 1000000" and "soak 1000000" are legal scripts; the harness shortens their counts so each input
// stays quick (a soak's frames are bounded with the others, but its loop would go on turning for minutes).
std::string Bounded(std::string_view line) {
  size_t i = line.find_first_not_of(" \t");
  if (i == std::string_view::npos) return std::string(line);
  size_t word = 0;
  for (std::string_view command : {"frames", "soak"})
    if (line.substr(i, command.size()) == command) word = command.size();
  if (!word) return std::string(line);
  i = line.find_first_not_of(" \t", i + word);
  if (i == std::string_view::npos) return std::string(line);
  long n = 0;
  auto r = std::from_chars(line.data() + i, line.data() + line.size(), n);
  if (r.ec == std::errc::result_out_of_range || (r.ec == std::errc() && n > kMaxFrames))
    return std::string(line.substr(0, i)) + std::to_string(kMaxFrames) +
           std::string(r.ptr, line.data() + line.size());
  return std::string(line);
}

// Counts the scenes installed: any load (an input's own "load" among them) asks for a fresh Sandbox.
class LoadWatch : public engine::EngineService {
 public:
  void SceneLoaded(engine::Scene&) override { ++loads; }
  int loads = 0;
};
LoadWatch gWatch;

// Every class-wide field as the Sandbox's load left it.
struct ClassWide {
  const engine::FieldInfo* field;
  std::shared_ptr<void> value;
};
std::vector<ClassWide> gFresh;
int gLoadsSeen = -1, gInputsSinceLoad = 0;

void LoadSandbox() {
  engine::Application::ResetQuit();
  if (!engine::Engine::LoadScene("Sandbox")) {
    std::vector<std::string> errors;
    engine::SceneLoader::Load("Sandbox", errors);
    for (const std::string& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
    fuzz::Violation("the Sandbox does not load any more");
  }
  gFresh.clear();
  for (const engine::TypeInfo* type : engine::TypeRegistry::All())
    for (const engine::FieldInfo& f : type->fields) {
      if (!f.IsStatic() || f.IsProperty() || !f.make || !f.copy) continue;
      ClassWide c{&f, f.make()};
      f.copy(c.value.get(), f.Resolve(nullptr));
      gFresh.push_back(std::move(c));
    }
  gLoadsSeen = gWatch.loads;
  gInputsSinceLoad = 0;
}

void Reset() {
  engine::Input::Reset();
  // First the class-wide fields, so that a reload starts from the same ones as the first load did.
  for (const ClassWide& c : gFresh) c.field->copy(c.field->Resolve(nullptr), c.value.get());
  if (gWatch.loads != gLoadsSeen || engine::Application::QuitRequested() || ++gInputsSinceLoad >= kReloadEvery)
    LoadSandbox();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::StartHeadless();
  engine::Engine::AddService(&gWatch);
  LoadSandbox();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Reset();
  int framesLeft = kMaxFramesPerInput;
  auto runFrames = [&framesLeft](int n) {
    for (int i = 0; i < n && i < kMaxFrames && framesLeft > 0 && !engine::Application::QuitRequested(); ++i) {
      engine::Engine::RunFrame(1.0f / 60);
      --framesLeft;
    }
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
