// One frame of interface passes over a menu-sized screen: 100 labels and 100 buttons, with a few input
// events (so layout + events + repaint); goal: at most 0.2 ms a frame. Once with a back end that only
// counts (the interface's own cost), once measuring and laying out every text through FreeType as the
// shipped canvas does.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/common/CountingGuiBackend.h"
#include "bench/common/TextLayoutBackend.h"
#include "engine/gui/GUI.h"
#include "engine/gui/GuiBackend.h"
#include "engine/gui/GuiPasses.h"
#include "engine/text/Text.h"

namespace {

using namespace engine;

using bench::CountingBackend;
using bench::TextLayoutBackend;

InputEvent Event(InputEvent::Type type, float x, float y) {
  InputEvent e;
  e.type = type;
  e.position = Vector2(x, y);
  return e;
}

void Passes(benchmark::State& state, CountingBackend& backend) {
  const int controls = 100;
  if (state.range(0) > 0)
    backend.events = {Event(InputEvent::MouseMove, 400, 300), Event(InputEvent::MouseDown, 410, 305),
                      Event(InputEvent::MouseUp, 410, 305), Event(InputEvent::KeyDown, 0, 0)};
  GuiPasses passes(backend);
  std::vector<std::string> captions;
  for (int i = 0; i < controls; ++i) captions.push_back("Caption number " + std::to_string(i));
  GUIStyle label, button = GUIStyle::button();
  label.alignment = TextAnchor::MiddleLeft;
  label.wordWrap = true;
  label.fontSize = 22;
  int presses = 0;
  auto onGUI = [&] {
    Vector2 screen = GUI::ScreenSize();
    for (int i = 0; i < controls; ++i) {
      float x = (i % 10) * 0.1f * screen.x, y = (i / 10) * 0.1f * screen.y;
      GUI::depth = i % 3;
      GUI::Label(Rect(x, y, 0.1f * screen.x, 0.05f * screen.y), captions[i], label);
      if (GUI::Button(Rect(x, y + 0.05f * screen.y, 0.1f * screen.x, 0.05f * screen.y), captions[i], button))
        ++presses;
    }
  };
  for (auto _ : state) passes.Run(onGUI);
  benchmark::DoNotOptimize(presses);
  state.counters["passes"] = passes.lastPassCount();
  state.counters["draws/frame"] = double(backend.draws) / state.iterations();
  state.counters["goal_us"] = 200;
}

void BM_InterfacePasses(benchmark::State& state) {
  CountingBackend backend;
  Passes(state, backend);
}

void BM_InterfacePasses_RealText(benchmark::State& state) {
  if (!Text::Ready() && !Text::Initialize()) {
    state.SkipWithError(Text::LastError().c_str());
    return;
  }
  TextLayoutBackend backend;
  Passes(state, backend);
  state.counters["glyphs/frame"] = double(backend.glyphs) / state.iterations();
}

BENCHMARK(BM_InterfacePasses)->Arg(0)->Arg(4)->ArgName("events")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InterfacePasses_RealText)->Arg(0)->Arg(4)->ArgName("events")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
