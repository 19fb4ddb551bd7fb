// The soak: many frames of random input in one level, to shake out crashes, logged errors and leaks that
// no scripted walk reaches. The input follows from its own seed, so a failing soak replays exactly.
#include <malloc.h>

#include <charconv>
#include <cstdio>
#include <random>

#include "app/Console.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/Canvas.h"

#if defined(__SANITIZE_ADDRESS__)
#if __has_include(<sanitizer/allocator_interface.h>)
#include <sanitizer/allocator_interface.h>
#else
// GCC 12 ships the sanitizer runtime without this header; the runtime has the function all the same.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif
#endif

using namespace engine;

namespace tarnel {

namespace {

// Bytes the program holds on the heap now (the sanitizer's own count under ASan, whose quarantine keeps
// freed blocks mapped and would make the process size grow without any leak).
size_t HeapInUse() {
#if defined(__SANITIZE_ADDRESS__)
  return __sanitizer_get_current_allocated_bytes();
#else
  const struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
#endif
}

// The keys a player holds for a while, and the ones tapped once.
const char* const kHeld[] = {"W", "A", "S", "D", "LeftShift", "C"};
const char* const kTapped[] = {"E", "F", "Space", "Mouse0", "Mouse1", "Alpha1", "Alpha2", "Alpha3",
                               "Alpha4", "Alpha5", "Tab", "Escape", "L", "Q", "N", "R", "Return"};

bool ReadCount(const std::string& word, long& out) {
  auto r = std::from_chars(word.data(), word.data() + word.size(), out);
  return r.ec == std::errc() && r.ptr == word.data() + word.size() && out >= 0;
}

}  // namespace

// soak FRAMES [SEED]: FRAMES frames of random walking, looking, clicking and key taps in the level that is
// open. Leaving it (a door, a menu row, a death) loads it again, and a quit asked for by a random click is
// undone, so the whole soak stays in its level. The heap in use after the first fifth (or once the level is
// back from its first trip out) is compared with the end: a growth beyond 8 MB fails the run as a leak.
void Console::Soak(const Words& w) {
  long frames = 0, seed = 1;
  if (!ReadCount(w[1], frames) || (w.size() > 2 && !ReadCount(w[2], seed))) {
    Fail("soak: expected FRAMES [SEED]");
    return;
  }
  Scene* start = Engine::ActiveScene();
  if (!start) {
    Fail("soak: no level is open");
    return;
  }
  const std::string level = start->name();
  std::mt19937 rng(static_cast<unsigned>(seed));
  auto chance = [&](float p) { return std::uniform_real_distribution<float>(0, 1)(rng) < p; };
  auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
  bool held[std::size(kHeld)] = {};
  long reloads = 0, quits = 0;
  size_t baseline = 0, peak = 0;
  bool rebased = false;
  for (long f = 0; f < frames; ++f) {
    for (size_t k = 0; k < std::size(kHeld); ++k) {
      if (chance(held[k] ? 0.02f : 0.01f)) {
        held[k] = !held[k];
        Input::InjectKey(KeyFromName(kHeld[k]), held[k]);
      }
    }
    if (chance(0.3f)) {
      std::normal_distribution<float> turn(0, 6);
      Input::InjectMouseDelta(Vector2(turn(rng), turn(rng) * 0.4f));
    }
    if (chance(0.02f)) Key({"key", "press", kTapped[pick(std::size(kTapped))]});
    if (chance(0.005f)) {
      const int x = static_cast<int>(pick(static_cast<size_t>(std::max(1, Canvas::ScreenWidth()))));
      const int y = static_cast<int>(pick(static_cast<size_t>(std::max(1, Canvas::ScreenHeight()))));
      Mouse({"click", std::to_string(x), std::to_string(y)});
    }
    Frames({"frames", "1"});
    if (Application::QuitRequested()) {
      Application::ResetQuit();
      ++quits;
    }
    const Scene* now = Engine::ActiveScene();
    if (!now || now->name() != level) {
      for (size_t k = 0; k < std::size(kHeld); ++k) held[k] = false;
      for (const char* k : kHeld) Input::InjectKey(KeyFromName(k), false);
      ++reloads;
      if (!Engine::LoadScene(level)) {
        Fail("soak: " + level + " could not be loaded again");
        return;
      }
    }
    // The first trip out of the level may fill the caches with another level's assets: the heap is
    // measured again once the level is back, and later trips must not add to it.
    if (f == frames / 5 || (reloads == 1 && !rebased && f > frames / 5)) {
      baseline = HeapInUse();
      rebased = reloads == 1;
    }
    if (f > frames / 5) peak = std::max(peak, HeapInUse());
  }
  for (const char* k : kHeld) Input::InjectKey(KeyFromName(k), false);
  const size_t end = HeapInUse();
  std::printf("soak %s: %ld frames, seed %ld, %ld reloads, %ld quits undone, heap %.1f MB -> %.1f MB (peak %.1f)\n",
              level.c_str(), frames, seed, reloads, quits, baseline / 1048576.0, end / 1048576.0,
              peak / 1048576.0);
  std::fflush(stdout);
  if (end > baseline + (8u << 20)) Fail("soak: the heap grew by more than 8 MB in " + level);
}

}  // namespace tarnel
