/*
 * Builds the small world each story test runs in and compares the whole game state before and
 * after a story handler. SetUp resets the static state, fills the text tables with numbered lines
 * and gives the test its own save folder. MakeLevel then installs a scene with the player, hub,
 * script and sleeping interface, and the slot, beacon and exit helpers add to that level, so they
 * must come after it. Snapshot, SnapshotIndex and Set share one numbering of the tables, and
 * CheckRow uses them to prove that a handler changed only what its row lists.
 */
#include "tests/unit/story/StoryFixture.h"

#include <unistd.h>

#include "engine/input/Input.h"
#include "game/core/InGameTime.h"
#include "game/story/Slides.h"

using namespace engine;

// Messages reach the probe only through the names registered here, so a new recording method needs
// its own line or sending its name finds no receiver.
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
  // SetUp may run again on the same fixture. Without this the old listener would stay and every
  // line would be logged twice.
  if (logListener_ >= 0) Debug::RemoveListener(logListener_);
  log.clear();
  // The listener captures this fixture, so TearDown has to remove it before the fixture is
  // destroyed.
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

  GameStat::ResetToStart();
  // From here on come statics set one by one after the general reset. They outlive a test, so a
  // value left behind would leak into the next one.
  InGameTime::TimeModLeft = 0;
  TarnelCore::Item.fill(0);
  TarnelCore::SetArrival({}, -1);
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
  // Process number plus test name keeps parallel test processes out of each other's saves. The
  // folder is emptied first in case an earlier run left one of the same name.
  saveDir_ = base / ("story-test-" + std::to_string(getpid()) + "-" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::filesystem::remove_all(saveDir_);
  std::filesystem::create_directories(saveDir_);
  GameStat::LocalFiles = saveDir_.string();
}

void StoryTest::TearDown() {
  // The scene goes first, while the listener and the save folder still exist, so anything it logs
  // or writes on the way out still has a place to go.
  Engine::InstallScene(nullptr);
  AllGUI::PortraitImg = nullptr;
  if (logListener_ >= 0) Debug::RemoveListener(logListener_);
  logListener_ = -1;
  std::filesystem::remove_all(saveDir_);
}

// Game state is left as it is: tests set GameStat before calling this, or call it twice to play a
// later visit. Objects from the previous level are replaced, so slots, beacons and exits must be
// filled again.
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
  // Switched off before the component is added, so AllGUI is never on an active object.
  iface->SetActive(false);
  gui = iface->AddComponent<AllGUI>();
  AllGUI::ThisScriptS = gui;
  GLBox::QueueElements.fill(0);
  return story;
}

GameObject* StoryTest::FillSlot(int S, const char* name) {
  // CheckRow builds the same "Slot" plus number name to tell who heard "Talk", so the default name
  // must keep this form.
  GameObject* go = GameObject::Create(name ? name : "Slot" + std::to_string(S));
  go->AddComponent<StoryProbe>();
  if (S >= static_cast<int>(story->ObjectsDep.size())) story->ObjectsDep.resize(S + 1);
  story->ObjectsDep[S] = go;
  return go;
}

GameObject* StoryTest::FillBeacon(int S) {
  GameObject* go = GameObject::Create("Beacon" + std::to_string(S));
  go->AddComponent<StoryProbe>();
  // Unlike FillSlot this does not grow the table, so S must already be a valid index. The same
  // holds for FillExit.
  story->Beacons[S] = go;
  return go;
}

Transform* StoryTest::FillExit(int S, const Vector3& at) {
  GameObject* go = GameObject::Create("Exit" + std::to_string(S));
  go->transform()->SetPosition(at);
  story->ExitPoints[S] = go->transform();
  return go->transform();
}

namespace {

constexpr int kStates = 8;
// Where each table starts in a snapshot.
int TableStart(char table) {
  // The starts are running sums of the table sizes 30, 30, 20, 100 and 200, and must follow the
  // order in which Snapshot appends the tables. Resizing a table shifts every start after it.
  switch (table) {
    case 'm':
      return 0;
    case 's':
      return 30;
    case 'c':
      return 60;
    case 'i':
      return 80;
    case 'f':
      return 180;
    default:
      return 380;
  }
}
constexpr int kSnapshotSize = 380 + kStates;

int ReadState(int index) {
  switch (index) {
    case 0:
      return GameStat::MenState;
    case 1:
      return GameStat::ConvState;
    case 2:
      return GameStat::InvState;
    case 3:
      return EventHandler::GiveInfPoints;
    case 4:
      return GameStat::CamEffect;
    case 5:
      return GameStat::WeaponInUse;
    case 6:
      // Health is a float, and the cast drops the fraction: 99.5 reads as 99.
      return static_cast<int>(GameStat::PlayerHP);
    default:
      return static_cast<int>(GameStat::PlayerMaxHP);
  }
}

}  // namespace

int StoryTest::SnapshotIndex(const V& v) {
  // Side quest 15 is 30 + 15 = 45, and state 3 is 380 + 3 = 383.
  return TableStart(v.table) + v.index;
}

void StoryTest::Set(const V& v) {
  switch (v.table) {
    case 'm':
      GameStat::mainQuest[v.index] = v.value;
      return;
    case 's':
      GameStat::sideQuest[v.index] = v.value;
      return;
    case 'c':
      GameStat::CoinsTotal[v.index] = v.value;
      return;
    case 'i':
      TarnelCore::Item[v.index] = v.value;
      return;
    case 'f':
      GameStat::ItemStat[v.index] = v.value;
      return;
  }
  // Reached for the states only. The order must match ReadState, or a value set under one index
  // would be read back under another.
  int* const states[] = {&GameStat::MenState, &GameStat::ConvState, &GameStat::InvState,
                         &EventHandler::GiveInfPoints, &GameStat::CamEffect, &GameStat::WeaponInUse};
  if (v.index < 6)
    *states[v.index] = v.value;
  else
    (v.index == 6 ? GameStat::PlayerHP : GameStat::PlayerMaxHP) = static_cast<float>(v.value);
}

std::vector<int> StoryTest::Snapshot() {
  std::vector<int> all;
  all.reserve(kSnapshotSize);
  for (int v : GameStat::mainQuest) all.push_back(v);
  for (int v : GameStat::sideQuest) all.push_back(v);
  for (int v : GameStat::CoinsTotal) all.push_back(v);
  for (int v : TarnelCore::Item) all.push_back(v);
  for (int v : GameStat::ItemStat) all.push_back(v);
  for (int i = 0; i < kStates; ++i) all.push_back(ReadState(i));
  return all;
}

void PrintTo(const Row& row, std::ostream* os) {
  *os << row.handler << " in " << row.level << " role " << row.role;
}

void StoryTest::CheckRow(const Row& row) {
  MakeLevel(row.level);
  GameStat::PlayerRole = row.role;
  GameStat::RegionName = row.region;
  for (const V& v : row.given) Set(v);
  if (row.talks != Row::kUnchecked)
    for (int S = 0; S < static_cast<int>(story->ObjectsDep.size()); ++S) FillSlot(S);
  // Taken after the given values and the slots are in place, then patched with the expected
  // changes. An entry the row does not list must therefore keep its value, or the comparison
  // fails.
  std::vector<int> want = Snapshot();
  for (const V& v : row.expect) want[static_cast<size_t>(SnapshotIndex(v))] = v.value;

  script->SendMessage(row.handler, {}, true);

  EXPECT_EQ(Snapshot(), want);
  EXPECT_EQ(GameStat::MessageLineText, row.message);
  EXPECT_EQ(TarnelCore::NextLevelToLoad, row.loads ? row.loads : "");
  if (row.talks != Row::kUnchecked) {
    // The whole list is compared, so a second slot hearing "Talk", or the same one hearing it
    // twice, fails the row.
    const std::vector<std::string> heard =
        row.talks == Row::kNobody ? std::vector<std::string>{}
                                  : std::vector<std::string>{"Slot" + std::to_string(row.talks)};
    EXPECT_EQ(StoryProbe::talked, heard);
  }
  if (row.loads) {
    EXPECT_EQ(TarnelCore::LastEntredDoor, row.exit);
    EXPECT_EQ(TarnelCore::LoadingScreen, 2);
  }
}
