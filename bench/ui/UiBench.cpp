// One frame of the game's interface (a layout pass and a repaint pass) with a 100-row button table, the
// heads-up block and, in the second case, an open dialog with four answers and leave. Every text is
// measured and laid out through FreeType as the shipped canvas does (only the draw itself is counted
// instead of made); goal: at most 0.3 ms a pass.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "bench/common/Goals.h"
#include "bench/common/SummaryReporter.h"
#include "bench/common/TextLayoutBackend.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/gui/GuiBackend.h"
#include "engine/gui/GuiPasses.h"
#include "engine/text/Text.h"
#include "game/core/GameCore.h"
#include "game/core/GameStat.h"
#include "game/core/TarnelCore.h"
#include "game/ui/AllGUI.h"
#include "game/ui/GameUi.h"

namespace {

using namespace engine;

using bench::TextLayoutBackend;

int gPasses = 0;  // passes in the last frame run

AllGUI* MakeInterface(Condition condition) {
  Debug::SetConsoleOutput(false);
  RegisterGameCoreTypes();
  RegisterGameUiTypes();
  Application::dataPath = TARNEL_DATA_DIR;
  Engine::InstallScene(new Scene("Bench"));
  TarnelCore::Player = GameObject::Create("FPSController");
  AllGUI* gui = GameObject::Create("Interface")->AddComponent<AllGUI>();
  gui->Start();
  for (int i = 0; i < 100; ++i) {
    Buttons& b = gui->AllButtons[i];
    b.ShowOnCondition = condition;
    b.VariableAndValue = {0, 1};
    b.ShowOnMenState = 0;
    b.Mode = i % 10 == 0 ? ModeButton::NoClick : ModeButton::ChangeMenState;
    b.UsingDesign = i % 2 ? Design::ThreeStripes : Design::BlackStripe;
    b.Position = {0.01f * (i % 10), 0.01f * (i / 10)};
    b.Size = {0.009f, 0.009f};
    b.SetMenState = 0;
    b.ButtonText[0] = "Row " + std::to_string(i);
  }
  GameStat::PlayerWater = GameStat::PlayerFood = 50;  // both warnings
  GameStat::MenState = 0;
  Time::Current().deltaTime = 1.0f / 60;
  return gui;
}

void Run(benchmark::State& state, Condition condition, bool dialog) {
  if (!Text::Ready() && !Text::Initialize()) {
    state.SkipWithError(Text::LastError().c_str());
    return;
  }
  AllGUI* gui = MakeInterface(condition);
  TextLayoutBackend backend;
  GuiPasses passes(backend);
  GameStat::ConvState = dialog ? 1 : 0;
  GameStat::DialogTexts = {
      "Who goes there?", "A friend.", "Nobody.", "The night shift.", "Lost.", "", "", "", "", ""};
  GameStat::PlayerCanLeave = true;
  for (auto _ : state) {
    GameStat::MessageTimer = GameStat::TipTimer = 10;
    GameStat::ShowScanCoolDoown = 3;
    GameStat::MessageLineText = "+1 Water bottle";
    GameStat::TipLineText = "Press E";
    GameStat::ScanObjectText = "Door";
    passes.Run([&] { gui->OnGUI(); });
  }
  state.counters["draws/frame"] = benchmark::Counter(static_cast<double>(backend.draws) / state.iterations());
  state.counters["passes/frame"] = passes.lastPassCount();
  gPasses = passes.lastPassCount();
  state.counters["glyphs/frame"] =
      benchmark::Counter(static_cast<double>(backend.glyphs) / state.iterations());
  Engine::InstallScene(nullptr);
}

void BM_InterfaceFrame_HeadsUp(benchmark::State& state) {
  Run(state, Condition::MenState, false);
}
void BM_InterfaceFrame_Dialog(benchmark::State& state) {
  Run(state, Condition::MenStateAndConstant, true);
}

BENCHMARK(BM_InterfaceFrame_HeadsUp)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_InterfaceFrame_Dialog)->Unit(benchmark::kMicrosecond)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bench::SummaryReporter rep;
  benchmark::RunSpecifiedBenchmarks(&rep);
  // The goal is per pass; a frame is a layout pass and a repaint pass.
  const std::pair<const char*, const char*> cases[] = {{"BM_InterfaceFrame_HeadsUp", "heads-up"},
                                                       {"BM_InterfaceFrame_Dialog", "dialog"}};
  for (const auto& [name, what] : cases) {
    const bench::Spread f = rep.spread(name);
    const double passes = std::max(1, gPasses);
    if (f.median > 0)
      bench::ReportFigure((std::string("interface pass with FreeType layout, ") + what).c_str(),
                          {f.min * 1e3 / passes, f.median * 1e3 / passes}, 300, "us");
  }
  benchmark::Shutdown();
  return 0;
}
