// tarnel: the game, in a window or headless, with the automation console.
#include <CLI/CLI.hpp>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>

#include "app/Console.h"
#include "app/Modules.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Time.h"
#include "engine/platform/Files.h"
#include "engine/platform/Platform.h"
#include "engine/render/QualitySettings.h"

using namespace engine;

namespace {

int Validate(const std::string& dataDir) {
  Application::dataPath = dataDir.empty() ? Files::DefaultDataPath() : dataDir;
  const auto problems = SceneLoader::ValidateAll();
  for (const auto& p : problems) std::printf("%s\n", p.c_str());
  if (!problems.empty()) {
    std::printf("%zu problem(s)\n", problems.size());
    return 2;
  }
  std::printf("%zu scene(s) valid\n", SceneLoader::SceneNames().size());
  return 0;
}

std::string DefaultScene() {
  for (const std::string& n : SceneLoader::SceneNames())
    if (n == "Men") return n;
  return "Sandbox";
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"Tarnel: a first-person exploration and horror adventure"};
  std::string scene, script, platform = "desktop", dataDir, saveDir, clock;
  bool headless = false, validate = false;
  int frames = -1, seed = 0, width = 1280, height = 720;
  double dt = 1.0 / 60.0;
  cli.add_option("--scene", scene, "scene to start in");
  cli.add_flag("--headless", headless, "no window and no sound card (tests)");
  cli.add_option("--script", script, "console commands from FILE, or - for standard input");
  cli.add_option("--frames", frames, "run N frames (headless), then stop")->check(CLI::Range(0, 1000000000));
  cli.add_option("--dt", dt, "frame time of headless runs in seconds")
      ->check(CLI::Validator(
          [](std::string& s) {
            // A range check alone lets "nan" through: every comparison with it is false.
            char* end = nullptr;
            const double v = std::strtod(s.c_str(), &end);
            return end != s.c_str() && *end == 0 && std::isfinite(v) && v >= 1e-4 && v <= 1.0
                       ? std::string()
                       : "expected seconds from 0.0001 to 1, got " + s;
          },
          "SECONDS"));
  auto* seedOpt = cli.add_option("--seed", seed, "seed of the shared random generator");
  cli.add_option("--platform", platform, "platform the game believes it runs on")
      ->check(CLI::IsMember({"desktop", "android", "touch", "web"}));
  cli.add_option("--data-dir", dataDir, "the shipped data folder");
  cli.add_option("--save-dir", saveDir, "folder for saved games and settings");
  cli.add_option("--width", width, "window width")->check(CLI::Range(64, 16384));
  cli.add_option("--height", height, "window height")->check(CLI::Range(64, 16384));
  cli.add_option("--clock", clock, "pin the local clock, e.g. 2026-01-01T12:00:00");
  cli.add_flag("--validate", validate, "check every scene and exit (2 on any problem)");
  // Renderer quality: a level, then single settings over it; stored settings are the starting point.
  std::string quality;
  std::optional<float> renderScale, fov;
  std::optional<int> shadowSize;
  std::optional<bool> post, vsync;
  cli.add_option("--quality", quality, "renderer quality")->check(CLI::IsMember({"low", "default", "high"}));
  cli.add_option("--render-scale", renderScale, "draw the 3D picture at this fraction of the window")
      ->check(CLI::Range(0.25, 1.0));
  cli.add_option("--shadow-size", shadowSize, "shadow map size, 0 for no shadows")
      ->check(CLI::Range(0, 8192));
  cli.add_option("--post", post, "post-processing on or off");
  cli.add_option("--vsync", vsync, "wait for the display's refresh");
  cli.add_option("--fov", fov, "field of view of the player's camera, degrees")
      ->check(CLI::Range(30.0, 120.0));
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return cli.exit(e) == 0 ? 0 : 2;
  }

  tarnel::RegisterAllTypes();
  if (validate) return Validate(dataDir);

  if (!clock.empty()) {
    int64_t ticks;
    if (!Time::ParseClock(clock.c_str(), ticks)) {
      std::fprintf(stderr, "--clock: expected YYYY-MM-DDTHH:MM:SS, got %s\n", clock.c_str());
      return 2;
    }
    Time::PinClock(ticks);
  }
  if (!headless && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    std::fprintf(stderr,
                 "No display found. Run headless instead, for example:\n"
                 "  ./game.sh --headless --scene Sandbox --frames 10\n");
    return 1;
  }

  tarnel::ModuleOptions mo;
  mo.headless = headless;
  mo.width = width;
  mo.height = height;
  mo.dataDir = dataDir;
  mo.saveDir = saveDir;
  Platform::ParsePlatform(platform, mo.platform);
  std::string error;
  if (!tarnel::StartModules(mo, error)) {
    std::fprintf(stderr, "%s. Without a display, run with --headless.\n", error.c_str());
    tarnel::StopModules();
    return 1;
  }
  if (seedOpt->count())
    Random::SeedRun(seed);
  else
    Random::InitState(Random::ClockSeed());
  QualitySettings::Load(Platform::Store());
  if (!quality.empty()) QualitySettings::ApplyLevel(quality);
  if (renderScale) QualitySettings::renderScale = *renderScale;
  if (shadowSize) QualitySettings::shadows = *shadowSize > 0;
  if (shadowSize && *shadowSize > 0) QualitySettings::shadowSize = *shadowSize;
  if (post) QualitySettings::postProcessing = *post;
  if (vsync) QualitySettings::vsync = *vsync;
  if (fov) QualitySettings::fieldOfView = *fov;
  // What the player chose on the command line is kept for the next start.
  if (!quality.empty() || renderScale || shadowSize || post || vsync || fov)
    QualitySettings::Save(Platform::Store());

  if (scene.empty()) scene = DefaultScene();
  int exitCode = 0;
  if (!Engine::LoadScene(scene)) exitCode = 1;

  const float frameDt = static_cast<float>(dt);
  auto runFrames = [&](int n) {
    for (int i = 0; i < n && !Application::QuitRequested(); ++i) Engine::RunFrame(frameDt);
  };

  if (!script.empty()) {
    tarnel::Console console({runFrames, &tarnel::Screenshot});
    if (script == "-") {
      console.Run(std::cin);
    } else {
      std::ifstream in(script);
      if (!in) {
        Debug::LogError("cannot read the script " + script);
        exitCode = 1;
      } else {
        console.Run(in);
      }
    }
    if (frames > 0) runFrames(frames);
    if (console.failures() > 0) exitCode = 1;
  } else if (headless) {
    runFrames(frames < 0 ? 1 : frames);
  } else {
    // A real window: real frame times until the player quits.
    auto last = std::chrono::steady_clock::now();
    int left = frames;
    while (!Application::QuitRequested() && left != 0) {
      const auto now = std::chrono::steady_clock::now();
      float real = std::chrono::duration<float>(now - last).count();
      last = now;
      if (real > 0.1f) real = 0.1f;  // a stall (window dragged, debugger) must not jump the game
      Engine::RunFrame(real);
      if (left > 0) --left;
    }
  }
  Engine::Shutdown();
  tarnel::StopModules();
  return exitCode;
}
