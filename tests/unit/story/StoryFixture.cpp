#include "tests/unit/story/StoryFixture.h"

#include <unistd.h>

#include "engine/input/Input.h"
#include "game/core/InGameTime.h"
#include "game/story/Slides.h"

using namespace engine;

void StoryProbe::Reflect(TypeBuilder<StoryProbe>& t) {
  t.Handler("Talk", &StoryProbe::Talk);
  t.Handler("Refresh", &StoryProbe::Refresh);
  t.Handler("Init", &StoryProbe::Init);
  t.Handler("DMissionComplete", &StoryProbe::DMissionComplete);
}
TARNEL_IMPLEMENT(StoryProbe, "StoryProbe")

std::string L(int n) {
  return "<" + std::to_string(n) + ">";
}

void StoryTest::SetUp() {
  Debug::SetConsoleOutput(false);
  if (logListener_ >= 0) Debug::RemoveListener(logListener_);
  log.clear();
  logListener_ = Debug::AddListener([this](LogLevel, std::string_view m) { log.emplace_back(m); });
  RegisterGameCoreTypes();
  RegisterGameStoryTypes();
  StoryProbe::StaticType();
  Input::Reset();
  // Story lines read "<N>" and interface lines "{N}"; the tables count as read, so no file is opened.
  Lang::LinesInit = Lang::LinesConstInit = true;
  for (int n = 0; n < 2000; ++n) {
    Lang::AllTexts[n] = L(n);
    Lang::AllTextsConst[n] = "{" + std::to_string(n) + "}";
  }

  GameStat::mainQuest.fill(0);
  GameStat::sideQuest.fill(0);
  GameStat::CoinsTotal.fill(0);
  GameStat::ActiveHappenings.fill(0);
  TarnelCore::Item.fill(0);
  GameStat::PlayerRole = 0;
  GameStat::PlayerHP = GameStat::PlayerMaxHP = 100;
  GameStat::MenState = GameStat::ConvState = GameStat::InvState = 0;
  GameStat::MessageLineText.clear();
  GameStat::MessageTimer = 0;
  GameStat::TipLineText.clear();
  GameStat::TipTimer = 0;
  GameStat::RegionName.clear();
  GameStat::WeaponsHave = 0;
  GameStat::DetectedPlatform = 0;
  GameStat::Day = 0;
  GameStat::GoingToPlacePlayer = false;
  TarnelCore::LastEntredDoor = -1;
  TarnelCore::LoadingScreen = 0;
  TarnelCore::NextLevelToLoad.clear();
  EventHandler::GiveInfPoints = 0;
  EventHandler::RandomValue = 0;
  InGameTime::SkyMovementMode = ModeT::SameAsTime;
  Slides::Showing = nullptr;
  StoryProbe::Clear();

  // Saves are flushed to disk; a memory-backed folder keeps hundreds of them quick.
  const std::filesystem::path base =
      std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
  saveDir_ = base / ("story-test-" + std::to_string(getpid()) + "-" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::filesystem::remove_all(saveDir_);
  std::filesystem::create_directories(saveDir_);
  GameStat::LocalFiles = saveDir_.string();
}

void StoryTest::TearDown() {
  Engine::InstallScene(nullptr);
  AllGUI::PortraitImg = nullptr;
  if (logListener_ >= 0) Debug::RemoveListener(logListener_);
  logListener_ = -1;
  std::filesystem::remove_all(saveDir_);
}

EventHandler* StoryTest::MakeLevel(const char* level) {
  Engine::InstallScene(new Scene(level));
  player = GameObject::Create("FPSController");
  GameObject::Create("Core")->AddComponent<TarnelCore>();
  script = GameObject::Create("Script");
  story = script->AddComponent<EventHandler>();
  script->AddComponent<StoryProbe>();
  story->LevelName = level;  // handler tests call without a first frame
  // The interface's button table, whose labels the story sets. Asleep, so it neither reads the player's
  // files nor draws.
  GameObject* iface = GameObject::Create("Interface");
  iface->SetActive(false);
  gui = iface->AddComponent<AllGUI>();
  AllGUI::ThisScriptS = gui;
  GLBox::QueueElements.fill(0);
  return story;
}

GameObject* StoryTest::FillSlot(int S, const char* name) {
  GameObject* go = GameObject::Create(name ? name : "Slot" + std::to_string(S));
  go->AddComponent<StoryProbe>();
  if (S >= static_cast<int>(story->ObjectsDep.size())) story->ObjectsDep.resize(S + 1);
  story->ObjectsDep[S] = go;
  return go;
}

GameObject* StoryTest::FillBeacon(int S) {
  GameObject* go = GameObject::Create("Beacon" + std::to_string(S));
  go->AddComponent<StoryProbe>();
  story->Beacons[S] = go;
  return go;
}

Transform* StoryTest::FillExit(int S, const Vector3& at) {
  GameObject* go = GameObject::Create("Exit" + std::to_string(S));
  go->transform()->SetPosition(at);
  story->ExitPoints[S] = go->transform();
  return go->transform();
}

std::vector<int> StoryTest::Snapshot() {
  std::vector<int> all;
  for (int v : GameStat::mainQuest) all.push_back(v);
  for (int v : GameStat::sideQuest) all.push_back(v);
  for (int v : GameStat::CoinsTotal) all.push_back(v);
  for (int v : TarnelCore::Item) all.push_back(v);
  all.push_back(GameStat::MenState);
  all.push_back(GameStat::ConvState);
  all.push_back(GameStat::InvState);
  all.push_back(EventHandler::GiveInfPoints);
  return all;
}
