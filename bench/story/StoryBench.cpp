// The story script's per-frame cost in a "Bunker"-like state (agent story, every readout slot and all
// ten beacon texts filled, five beacons installed), and a handler reached by name on "Script".
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/core/GameCore.h"
#include "game/core/GameStat.h"
#include "game/core/Lang.h"
#include "game/core/TarnelCore.h"
#include "game/story/EventHandler.h"
#include "game/story/GameStory.h"

using namespace engine;

namespace {

// An in-world text that keeps what it is sent, as the real one does.
class Readout : public Component {
  TARNEL_COMPONENT(Readout, Component)
 public:
  std::string text;
  void Refresh(const std::string& t) { text = t; }
};
void Readout::Reflect(TypeBuilder<Readout>& t) {
  t.Handler("Refresh", &Readout::Refresh);
}
TARNEL_IMPLEMENT(Readout, "Readout")

GameObject* Filled(const std::string& name) {
  GameObject* go = GameObject::Create(name);
  go->AddComponent<Readout>();
  return go;
}

EventHandler* BunkerLike() {
  Debug::SetConsoleOutput(false);
  RegisterGameCoreTypes();
  RegisterGameStoryTypes();
  Readout::StaticType();
  Lang::LinesInit = true;
  for (int n = 0; n < 2000; ++n) Lang::AllTexts[n] = "Line " + std::to_string(n) + " of the story";
  Engine::InstallScene(new Scene("Bunker"));
  GameObject::Create("FPSController");
  GameObject::Create("Core")->AddComponent<TarnelCore>();
  auto* story = GameObject::Create("Script")->AddComponent<EventHandler>();
  story->LevelName = "Bunker";
  for (int s : {13, 15, 36, 39, 40, 41}) story->ObjectsDep[s] = Filled("Slot" + std::to_string(s));
  for (int b = 0; b < 10; ++b) story->Beacons[b] = Filled("Beacon" + std::to_string(b));
  GameStat::PlayerRole = 1;
  GameStat::PlayerHP = 100;
  GameStat::mainQuest[3] = 7;
  GameStat::CoinsTotal[5] = 20;
  GameStat::CoinsTotal[6] = 3;
  for (int q : {18, 19, 22, 24, 25, 29, 1, 17}) GameStat::sideQuest[q] = 40;
  return story;
}

// One frame's update, averaged over the 101-frame cycle of the readout refresh.
void BM_StoryFrameBunker(benchmark::State& state) {
  EventHandler* story = BunkerLike();
  for (auto _ : state) story->Update();
  Engine::InstallScene(nullptr);
}
BENCHMARK(BM_StoryFrameBunker);

// The refresh frame alone: two counters and five beacons rebuilt.
void BM_StoryReadoutRefresh(benchmark::State& state) {
  EventHandler* story = BunkerLike();
  for (auto _ : state) {
    story->Thicker = 0;
    story->Update();
  }
  Engine::InstallScene(nullptr);
}
BENCHMARK(BM_StoryReadoutRefresh);

// A handler sent by its name to "Script", receiver required, as a door or a dialog reply does.
void BM_HandlerByName(benchmark::State& state) {
  EventHandler* story = BunkerLike();
  GameObject* script = story->gameObject();
  const std::string name = "NotFromHere";
  for (auto _ : state) script->SendMessage(name, {}, true);
  Engine::InstallScene(nullptr);
}
BENCHMARK(BM_HandlerByName);

}  // namespace

BENCHMARK_MAIN();
