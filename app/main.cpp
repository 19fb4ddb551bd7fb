// tarnel: the game, in a window or headless, with the automation console.
#include <CLI/CLI.hpp>
#include <chrono>
#include <filesystem>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <stdlib.h>

#include "app/Console.h"
#include "app/FatalReport.h"
#include "app/Modules.h"
#include "app/Replay.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Time.h"
#include "engine/platform/Files.h"
#include "engine/platform/Platform.h"
#include "engine/render/QualitySettings.h"
#include "game/core/PlayerSettings.h"

using namespace engine;

namespace {

// Runs before any module is started, so it sets the data path itself. Slots are printed first when
// asked for, then the problems; the result is 2 if there are any and 0 otherwise.
int Validate(const std::string& dataDir, bool listSlots) {
  Application::dataPath = dataDir.empty() ? Files::DefaultDataPath() : dataDir;
  std::vector<std::string> slots;
  const auto problems = SceneLoader::ValidateAll(listSlots ? &slots : nullptr);
  for (const auto& s : slots) std::printf("%s\n", s.c_str());
  for (const auto& p : problems) std::printf("%s\n", p.c_str());
  if (!problems.empty()) {
    std::printf("%zu problem(s)\n", problems.size());
    return 2;
  }
  std::printf("%zu scene(s) valid\n", SceneLoader::SceneNames().size());
  return 0;
}

// A range check alone lets "nan" through (every comparison with it is false): numbers on the command
// line are finite and inside [lo, hi].
CLI::Validator FiniteRange(double lo, double hi, const char* what) {
  return CLI::Validator(
      [lo, hi, what](std::string& s) {
        // An empty result means the value is accepted. The two tests on end refuse empty text and
        // trailing characters such as 0.5x. For --dt 2 the message reads "expected seconds from
        // 0.0001 to 1, got 2".
        char* end = nullptr;
        const double v = std::strtod(s.c_str(), &end);
        if (end != s.c_str() && *end == 0 && std::isfinite(v) && v >= lo && v <= hi) return std::string();
        char range[64];
        std::snprintf(range, sizeof range, " from %g to %g, got ", lo, hi);
        return "expected " + std::string(what) + range + s;
      },
      "NUMBER");
}

// The menu scene when the data folder has it, otherwise Sandbox.
std::string DefaultScene() {
  for (const std::string& n : SceneLoader::SceneNames())
    if (n == "Men") return n;
  return "Sandbox";
}

// Everything the command line may give.
struct Options {
  std::string scene, script, platform = "desktop", dataDir, saveDir, clock, record, replay;
  bool headless = false, validate = false, slots = false;
  // frames stays -1 when not given: a window then runs until the player quits, a plain headless
  // run does one frame, and a script adds none of its own.
  int frames = -1, seed = 0, width = 1280, height = 720;
  bool seeded = false;
  double dt = 1.0 / 60.0;
  // Renderer quality: a level, then single settings over it; stored settings are the starting point.
  std::string quality;
  // Optional, so that an option left out can be told from one given as 0 or false and the stored
  // setting survives.
  std::optional<float> renderScale, fov;
  std::optional<int> shadowSize;
  std::optional<bool> post, vsync;
};

// The parser keeps references to the fields of o, so o must outlive the parse. The seed option is
// returned because only its count tells --seed 0 from no seed at all.
CLI::Option* AddOptions(CLI::App& cli, Options& o) {
  cli.add_option("--scene", o.scene, "scene to start in");
  cli.add_flag("--headless", o.headless, "no window and no sound card (tests)");
  cli.add_option("--script", o.script, "console commands from FILE, or - for standard input");
  cli.add_option("--frames", o.frames, "run N frames (headless), then stop")->check(CLI::Range(0, 1000000000));
  cli.add_option("--dt", o.dt, "frame time of headless runs in seconds")->check(FiniteRange(1e-4, 1.0, "seconds"));
  auto* seedOpt = cli.add_option("--seed", o.seed, "seed of the shared random generator");
  cli.add_option("--platform", o.platform, "platform the game believes it runs on")
      ->check(CLI::IsMember({"desktop", "android", "touch", "web"}));
  cli.add_option("--data-dir", o.dataDir, "the shipped data folder");
  cli.add_option("--save-dir", o.saveDir, "folder for saved games and settings");
  cli.add_option("--width", o.width, "window width")->check(CLI::Range(64, 16384));
  cli.add_option("--height", o.height, "window height")->check(CLI::Range(64, 16384));
  cli.add_option("--clock", o.clock, "pin the local clock, e.g. 2026-01-01T12:00:00");
  cli.add_flag("--validate", o.validate, "check every scene and exit (2 on any problem)");
  cli.add_flag("--slots", o.slots, "with --validate: first list every named slot of the scenes");
  // Has to be added before --replay, whose excludes call looks this option up by name.
  cli.add_option("--record", o.record, "write the run to FILE (seed, clock, scene, every input) for a bug report");
  cli.add_option("--replay", o.replay, "play a recorded run back in a fresh save folder, then the script if any")
      ->excludes("--record");
  cli.add_option("--quality", o.quality, "renderer quality")->check(CLI::IsMember({"low", "default", "high"}));
  cli.add_option("--render-scale", o.renderScale, "draw the 3D picture at this fraction of the window")
      ->check(FiniteRange(0.25, 1.0, "a fraction"));
  cli.add_option("--shadow-size", o.shadowSize, "shadow map size, 0 for no shadows")->check(CLI::Range(0, 8192));
  cli.add_option("--post", o.post, "post-processing on or off");
  cli.add_option("--vsync", o.vsync, "wait for the display's refresh");
  cli.add_option("--fov", o.fov, "field of view of the player's camera, degrees")->check(FiniteRange(30.0, 120.0, "degrees"));
  return seedOpt;
}

// The stored quality, with what the command line chose over it; a choice made there is kept.
void ApplyQuality(const Options& o) {
  QualitySettings::Load(Platform::Store());
  PlayerSettings::Load(Platform::Store());
  // The level goes first, so that single settings given beside it win over the values it brings.
  if (!o.quality.empty()) QualitySettings::ApplyLevel(o.quality);
  if (o.renderScale) QualitySettings::Current().renderScale = *o.renderScale;
  // A size of 0 only turns shadows off and keeps the stored size for later; 2048 turns them on and
  // replaces the size.
  if (o.shadowSize) QualitySettings::Current().shadows = *o.shadowSize > 0;
  if (o.shadowSize && *o.shadowSize > 0) QualitySettings::Current().shadowSize = *o.shadowSize;
  if (o.post) QualitySettings::Current().postProcessing = *o.post;
  if (o.vsync) QualitySettings::Current().vsync = *o.vsync;
  if (o.fov) QualitySettings::Current().fieldOfView = *o.fov;
  // Nothing is written back unless at least one of these options was given.
  if (!o.quality.empty() || o.renderScale || o.shadowSize || o.post || o.vsync || o.fov)
    QualitySettings::Save(Platform::Store());
}

// One frame; a recording notes its time step, a replay puts the recorded one in its place.
void Step(float dt) {
  // FrameStep runs before the frame because its argument is worked out first; the input callbacks
  // rely on that count.
  Engine::RunFrame(tarnel::Replay::FrameStep(dt));
}

// Ends early when the game asks to quit; an n of 0 or less runs nothing.
void RunFrames(int n, float dt) {
  for (int i = 0; i < n && !Application::QuitRequested(); ++i) Step(dt);
}

// The console's commands from the file (or standard input), then the frames asked for; 1 on a mistake.
int RunScript(const Options& o) {
  const float dt = static_cast<float>(o.dt);
  // The console gets its frame stepping as a callback, so frames asked for by a script go through
  // Step and are recorded like the others.
  tarnel::Console console({[dt](int n) { RunFrames(n, dt); }, &tarnel::Screenshot});
  int exitCode = 0;
  if (o.script == "-") {
    console.Run(std::cin);
  } else {
    std::ifstream in(o.script);
    if (!in) {
      Debug::LogError("cannot read the script " + o.script);
      exitCode = 1;
    } else {
      console.Run(in);
    }
  }
  // These frames run even when the script could not be read or had failures; the exit code still
  // reports it.
  if (o.frames > 0) RunFrames(o.frames, dt);
  return console.failures() > 0 ? 1 : exitCode;
}

// A real window: real frame times until the player quits (or the frames asked for are done).
void RunWindow(int frames) {
  auto last = std::chrono::steady_clock::now();
  int left = frames;
  // left starts at -1 without a frame limit and is then never lowered, so it cannot reach 0. A
  // limit of 0 runs no frame.
  while (!Application::QuitRequested() && left != 0) {
    const auto now = std::chrono::steady_clock::now();
    float real = std::chrono::duration<float>(now - last).count();
    last = now;
    // A stall of 3 seconds thus moves the game by 0.1, and below ten frames a second the game runs
    // slower than real time.
    if (real > 0.1f) real = 0.1f;  // a stall (window dragged, debugger) must not jump the game
    Step(real);
    if (left > 0) --left;
  }
}

// Reads the recording and sets the run up as it was: seed, clock, scene, screen, and the save folder's
// files in a folder of their own (the player's own saves are never touched).
bool PrepareReplay(Options& o) {
  tarnel::Replay::Header h;
  std::string why;
  // Loaded before any folder is made, so a bad recording leaves nothing behind.
  if (!tarnel::Replay::LoadReplay(o.replay, h, why)) {
    std::fprintf(stderr, "--replay: %s\n", why.c_str());
    return false;
  }
  if (o.saveDir.empty()) {
    // mkdtemp replaces the six X characters in place, so this must be a writable array and not a
    // pointer to a literal.
    char folder[] = "/tmp/tarnel-replay-XXXXXX";
    if (!::mkdtemp(folder)) {
      std::fprintf(stderr, "--replay: cannot make a folder for the replay's saves\n");
      return false;
    }
    o.saveDir = folder;
  } else if (std::error_code ec; std::filesystem::exists(o.saveDir, ec) && !std::filesystem::is_empty(o.saveDir, ec)) {
    // Files already there would mix with the recorded ones and the run could start from another
    // state. A folder that does not exist yet is accepted.
    std::fprintf(stderr, "--replay: the save folder %s is not empty; a replay starts from its own files\n",
                 o.saveDir.c_str());
    return false;
  }
  if (!tarnel::Replay::WriteSaveFiles(o.saveDir, h)) return false;
  o.seed = h.seed;
  // Makes Play pass the recorded seed to SeedRun, the same call a recording makes.
  o.seeded = true;
  o.scene = h.scene;
  o.platform = h.platform;
  o.width = h.width;
  o.height = h.height;
  // main reads --clock after this, so a value left here would replace the recorded clock pinned
  // below.
  o.clock.clear();
  Time::PinClock(h.clock);
  return true;
}

// Starts the modules and plays; the exit code.
int Play(const Options& o) {
  tarnel::ModuleOptions mo;
  mo.headless = o.headless;
  mo.width = o.width;
  mo.height = o.height;
  mo.dataDir = o.dataDir;
  mo.saveDir = o.saveDir;
  Platform::ParsePlatform(o.platform, mo.platform);
  std::string error;
  if (!tarnel::StartModules(mo, error)) {
    std::fprintf(stderr, "%s. Without a display, run with --headless.\n", error.c_str());
    // Called although the start failed, to shut down the modules that did come up.
    tarnel::StopModules();
    return 1;
  }
  // Settled before the recording starts, so the header holds the scene really used even when none
  // was named.
  const std::string scene = o.scene.empty() ? DefaultScene() : o.scene;
  if (!o.record.empty()) {
    // A recorded run is a reproducible one: the seed and the clock are fixed and written down.
    tarnel::Replay::Header h;
    h.seed = o.seeded ? o.seed : Random::ClockSeed();
    // A clock given with --clock is already pinned and is kept. Otherwise the present time is
    // pinned before it is read for the header, so the run and the file share one value.
    if (!Time::ClockPinned()) Time::PinClock(Time::LocalTicks());
    h.clock = Time::LocalTicks();
    h.scene = scene;
    h.platform = o.platform;
    h.width = o.width;
    h.height = o.height;
    // Read before ApplyQuality, which may save new settings, so the recording holds the files as
    // the run found them.
    h.files = tarnel::Replay::ReadSaveFiles(Application::persistentDataPath);
    Random::SeedRun(h.seed);
    std::string why;
    if (!tarnel::Replay::StartRecording(o.record, std::move(h), why)) {
      std::fprintf(stderr, "--record: %s\n", why.c_str());
      tarnel::StopModules();
      return 1;
    }
  } else if (o.seeded) {
    Random::SeedRun(o.seed);
  } else {
    Random::InitState(Random::ClockSeed());
  }
  ApplyQuality(o);
  // Comes after StartRecording, because the replay path is noted only while a recording is on.
  tarnel::FatalReport::RunStarted();

  // A failed load sets the exit code but does not end the run: the frames or the script still
  // follow.
  int exitCode = Engine::LoadScene(scene) ? 0 : 1;
  if (tarnel::Replay::Replaying()) {
    while (!tarnel::Replay::ReplayDone() && !Application::QuitRequested()) Step(static_cast<float>(o.dt));
    // The number is that of frames begun, so it is smaller than the recording's when the game quit
    // early.
    std::printf("replayed %d frames of %s\n", tarnel::Replay::RecordedFrames(), o.replay.c_str());
    std::fflush(stdout);
    if (!o.script.empty() && RunScript(o) != 0) exitCode = 1;
  } else if (!o.script.empty()) {
    if (RunScript(o) != 0) exitCode = 1;
  } else if (o.headless) {
    // Without --frames a headless run does a single frame; --frames 0 does none.
    RunFrames(o.frames < 0 ? 1 : o.frames, static_cast<float>(o.dt));
  } else {
    RunWindow(o.frames);
  }
  // Stop unhooks its callbacks from the input module, so it has to run before StopModules shuts
  // that module down.
  tarnel::Replay::Stop();
  Engine::Shutdown();
  tarnel::StopModules();
  return exitCode;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"Tarnel: a first-person exploration and horror adventure"};
  Options o;
  CLI::Option* seedOpt = AddOptions(cli, o);
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // exit prints the message or the help text. Asking for help gives 0; every mistake on the
    // command line becomes 2.
    return cli.exit(e) == 0 ? 0 : 2;
  }
  o.seeded = seedOpt->count() > 0;

  if (!tarnel::RegisterAllTypes()) return 1;  // the clash is logged
  // Leaves before the display check and the module start, so scenes can be checked on a machine
  // without a screen.
  if (o.validate) return Validate(o.dataDir, o.slots);

  // Must come before the clock and Play, since it rewrites the seed, scene, platform, size and
  // folder in o.
  if (!o.replay.empty() && !PrepareReplay(o)) return 2;
  tarnel::FatalReport::Install();
  if (!o.clock.empty()) {
    int64_t ticks;
    if (!Time::ParseClock(o.clock.c_str(), ticks)) {
      std::fprintf(stderr, "--clock: expected YYYY-MM-DDTHH:MM:SS, got %s\n", o.clock.c_str());
      return 2;
    }
    Time::PinClock(ticks);
  }
  // Either variable is enough to go on. Checked here so that a missing display gives a usable hint
  // before any module starts.
  if (!o.headless && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    std::fprintf(stderr,
                 "No display found. Run headless instead, for example:\n"
                 "  ./game.sh --headless --scene Sandbox --frames 10\n");
    return 1;
  }
  return Play(o);
}
