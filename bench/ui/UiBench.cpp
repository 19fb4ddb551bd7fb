// One frame of the game's interface (a layout pass and a repaint pass) with a 100-row button table, the
// heads-up block and, in the second case, an open dialog with four answers and leave. The back end only
// counts, so the figure is the interface's own work; goal: at most 0.3 ms a pass.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/common/CountingGuiBackend.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/gui/GuiBackend.h"
#include "engine/gui/GuiPasses.h"
#include "game/core/GameCore.h"
#include "game/core/GameStat.h"
#include "game/core/TarnelCore.h"
#include "game/ui/AllGUI.h"
#include "game/ui/GameUi.h"

namespace {

using namespace engine;

using bench::CountingBackend;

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
  AllGUI* gui = MakeInterface(condition);
  CountingBackend backend;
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
  Engine::InstallScene(nullptr);
}

void BM_InterfaceFrame_HeadsUp(benchmark::State& state) {
  Run(state, Condition::MenState, false);
}
void BM_InterfaceFrame_Dialog(benchmark::State& state) {
  Run(state, Condition::MenStateAndConstant, true);
}

BENCHMARK(BM_InterfaceFrame_HeadsUp)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InterfaceFrame_Dialog)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
