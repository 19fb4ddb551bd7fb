// What reaches the level's slot objects: dialogs, the compass, the ending slides, the generators'
// readings. And every handler in a level whose tables are empty or short.
#include <algorithm>
#include <tuple>

#include "engine/core/SceneLoader.h"
#include "engine/render/Render.h"
#include "engine/render/Texture.h"
#include "game/story/Slides.h"
#include "tests/unit/story/StoryFixture.h"

using namespace engine;

namespace {

// Stand-ins for the maze and corridor generators: one keeps its reading in a field, the other hands it
// out through a reader.
class LevelGenerate : public Component {
  // LevelGenerate and CorridorGenerate give the Report handler something to read in a test level.
  // No real generation runs, so a case can put any depth in directly.
  TARNEL_COMPONENT(LevelGenerate, Component)
 public:
  float DistanceFromStart = 0;
};
void LevelGenerate::Reflect(TypeBuilder<LevelGenerate>& t) {
  // The reading is published by name as a plain field, so the name string matters as much as the
  // C++ member. Renaming it hides the value from a reader that looks it up by name.
  t.Field("DistanceFromStart", &LevelGenerate::DistanceFromStart);
}
TARNEL_IMPLEMENT(LevelGenerate, "LevelGenerate")

class CorridorGenerate : public Component {
  TARNEL_COMPONENT(CorridorGenerate, Component)
 public:
  int PlayerPosHotel = 0;
  float GetPlayerRoomOrFloor() const { return static_cast<float>(PlayerPosHotel); }
};
void CorridorGenerate::Reflect(TypeBuilder<CorridorGenerate>& t) {
  // This reading is published as a getter with no setter. The int PlayerPosHotel is widened to
  // float on the way, so a floor of -24 is read as -24.0.
  t.Property("PlayerRoomOrFloor", &CorridorGenerate::GetPlayerRoomOrFloor);
}
TARNEL_IMPLEMENT(CorridorGenerate, "CorridorGenerate")

class StorySlots : public StoryTest {};

// The body runs inside the framework's own SetUp and TearDown and calls both again for each case.
// The fixture therefore has to bear repeated calls, and no case inherits quest values or recorded
// talks from the one before.
TEST_F(StorySlots, DialogStepsReachTheirSlot) {
  struct Case {
    const char* handler;
    int role;
    std::vector<std::pair<char, int>> given;  // side quest 7 / 0, day
    int slot;
  };
  // Handlers listed more than once pick their slot by story state. FirstAgentDialog talks to slot
  // 30 at first and to 31 once side quest 7 is 1. AgentBTalk moves from 26 to 14 when side quest 0
  // is 103, and BWorldDoor uses 4 or 5 depending on the role.
  const Case cases[] = {
      {"WanderingMan", 1, {}, 1},
      {"ManInAbandoned", 1, {}, 0},
      {"ForestAnon", 1, {}, 10},
      {"PriestTalk", 1, {}, 15},
      {"WormTalk", 1, {}, 16},
      {"TraderManTalk", 1, {}, 13},
      {"KeyFound", 1, {}, 6},
      {"EyeTalk", 1, {}, 33},
      {"TosterTalk", 1, {}, 28},
      {"EatStone", 1, {}, 7},
      {"FirstAgentDialog", 1, {}, 30},
      {"FirstAgentDialog", 1, {{'7', 1}}, 31},
      {"FirstAgentDialogEnd", 1, {}, 32},
      {"MainQuest_3", 1, {}, 35},
      {"AgentBTalk", 1, {}, 26},
      {"AgentBTalk", 1, {{'0', 103}}, 14},
      {"StreetAgentTalk", 1, {}, 50},
      {"StreetAgentTalk", 1, {{'d', 2}}, 51},
      {"StreetAgentTalkAlt", 1, {}, 52},
      {"StationGhostTalk", 1, {}, 4},
      {"PriestBWorld", 1, {}, 11},
      {"WeaponTerminal", 1, {}, 11},
      {"MainScreen", 1, {}, 8},
      {"BWorldDoor", 1, {}, 4},
      {"BWorldDoor", 0, {}, 5},
      {"AgentTalk", 1, {}, 29},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.handler) + " slot " + std::to_string(c.slot));
    SetUp();
    GameStat::PlayerRole = c.role;
    for (auto [what, v] : c.given) {
      // A letter other than these three is silently ignored, so a new kind of precondition needs
      // its own line here.
      if (what == '7') GameStat::sideQuest[7] = v;
      if (what == '0') GameStat::sideQuest[0] = v;
      if (what == 'd') GameStat::Day = v;
    }
    MakeLevel("Bunker");
    // Every slot up to 52, the highest in the cases, holds its own named object. A dialog sent to
    // the wrong slot is then reported under that slot's name instead of falling into an empty
    // entry.
    for (int s = 0; s <= 52; ++s) FillSlot(s);
    script->SendMessage(c.handler, {}, true);
    // The whole list is compared, so the right slot must be reached exactly once and no other slot
    // may be reached at all.
    EXPECT_EQ(StoryProbe::talked, std::vector<std::string>{"Slot" + std::to_string(c.slot)});
    TearDown();
  }
}

// The child sits in no slot itself and only hangs under the object in slot 33. Both must record
// the talk, the parent first.
TEST_F(StorySlots, TalkToReachesEverythingBelowTheSlot) {
  MakeLevel("Bunker");
  GameObject* eye = FillSlot(33, "Eye");
  GameObject* lid = GameObject::Create("Lid");
  lid->AddComponent<StoryProbe>();
  lid->transform()->SetParent(eye->transform());
  script->SendMessage("EyeTalk", {}, true);
  EXPECT_EQ(StoryProbe::talked, (std::vector<std::string>{"Eye", "Lid"}));
}

// A level's scene data gives the slot tables, longer than their defaults where it needs to.
TEST_F(StorySlots, SceneDataFillsLongTables) {
  // ObjectsDep holds 52 nulls and then Street, which makes 53 entries with Street at index 52, the
  // slot StreetAgentTalkAlt uses. Arrival is the exit at index 3. Adding or dropping a single null
  // moves Street and breaks the last check.
  const std::string text = R"({"objects": [
    {"name": "FPSController"},
    {"name": "Core", "components": [{"type": "TarnelCore"}]},
    {"name": "Street", "components": [{"type": "StoryProbe"}]},
    {"name": "Arrival", "position": [4, 0, 2]},
    {"name": "Script", "components": [{"type": "StoryProbe"}, {"type": "EventHandler",
      "ObjectsDep": [null, null, null, null, null, null, null, null, null, null, null, null, null, null, null,
                     null, null, null, null, null, null, null, null, null, null, null, null, null, null, null,
                     null, null, null, null, null, null, null, null, null, null, null, null, null, null, null,
                     null, null, null, null, null, null, null, "Street"],
      "ExitPoints": [null, null, null, "Arrival"], "Sprites": ["texture:white"],
      "Beacons": [null, "Street"]}]}
  ]})";
  RegisterRenderTypes();  // pictures by name
  std::vector<std::string> errors;
  auto scene = SceneLoader::LoadFromText("Abandoned", text, errors);
  ASSERT_TRUE(scene) << (errors.empty() ? "" : errors[0]);
  // The installed scene belongs to the engine from here on, so the local pointer gives it up. The
  // ASSERT above must come first, because a failed load leaves nothing to install.
  Engine::InstallScene(scene.release());
  // This test does not go through MakeLevel, so it points the fixture's script and story at the
  // loaded objects itself.
  script = GameObject::Find("Script");
  story = script->GetComponent<EventHandler>();
  ASSERT_EQ(story->ObjectsDep.size(), 53u);
  EXPECT_TRUE(story->Sprites[0]);
  EXPECT_EQ(story->Beacons[1].get(), GameObject::Find("Street"));
  // The door number has to be set before the frame runs, since the player is placed during it.
  // Door 3 selects the exit at index 3, at (4, 0, 2).
  TarnelCore::LastEntredDoor = 3;
  Frame();
  EXPECT_EQ(GameObject::Find("FPSController")->transform()->position(), Vector3(4, 0, 2));
  script->SendMessage("StreetAgentTalkAlt", {}, true);
  EXPECT_EQ(StoryProbe::talked, std::vector<std::string>{"Street"});
}

// Each handler is sent twice. With one unit of item 28, the first use spends it and sets the quest
// to 1 without pointing. The second finds the quest at 1 and points the compass. Beacon19 and
// Beacon22 share a target but keep separate quests.
TEST_F(StorySlots, AnInstalledBeaconPointsTheCompassAtItsOwnPlace) {
  // Each beacon handler, its side quest and the beacon slot the compass then points at.
  const struct {
    const char* handler;
    int quest;
    const char* target;
  } beacons[] = {{"Beacon18", 18, "Beacon1"},
                 {"Beacon19", 19, "Beacon2"},
                 {"Beacon22", 22, "Beacon2"},
                 {"Beacon24", 24, "Beacon3"},
                 {"Beacon25", 25, "Beacon4"}};
  GameStat::PlayerRole = 1;
  MakeLevel("Forest");
  for (int b = 0; b < 6; ++b) FillBeacon(b);
  for (const auto& c : beacons) {
    SCOPED_TRACE(c.handler);
    // All beacons run in one level and the probe's list keeps growing, so the previous target must
    // be cleared.
    StoryProbe::pointedAt.clear();
    TarnelCore::Item[28] = 1;
    script->SendMessage(c.handler, {}, true);
    EXPECT_EQ(GameStat::sideQuest[c.quest], 1);
    EXPECT_EQ(TarnelCore::Item[28], 0);
    EXPECT_TRUE(StoryProbe::pointedAt.empty()) << "the first use installs the beacon";
    script->SendMessage(c.handler, {}, true);
    EXPECT_EQ(StoryProbe::pointedAt, std::vector<std::string>{c.target});
    // The count was already 0 before this second use, so a handler that charged again would show
    // here as -1.
    EXPECT_EQ(TarnelCore::Item[28], 0) << "pointing costs no beacon";
  }
}

TEST_F(StorySlots, AgentEndingFillsTheSlidesOfFinishedThreads) {
  GameStat::PlayerRole = 1;
  MakeLevel("Abandoned");
  GameObject* holder = FillSlot(49);
  auto* show = holder->AddComponent<Slides>();
  show->AllSlides.resize(6);
  // The ids from 1000 to 1005 act as markers. A slide that still has its own marker after the
  // ending was left alone, while a changed id shows which line was written to it.
  for (int s = 0; s < 6; ++s) show->AllSlides[s].TextID = 1000 + s;
  story->Sprites[0] = Texture::FromPixels(1, 1, {1, 2, 3, 255});
  story->Sprites[1] = Texture::FromPixels(1, 1, {4, 5, 6, 255});
  // With 5 here the promotion slide is filled and the counter goes up to 6. The second half of the
  // test sets 4, where neither happens, so the limit lies between the two.
  GameStat::CoinsTotal[3] = 5;
  GameStat::sideQuest[20] = 10;
  GameStat::sideQuest[0] = 103;
  GameStat::mainQuest[4] = 7;
  script->SendMessage("DoorToStreet", {}, true);  // realm 7's street is the ending
  EXPECT_EQ(GameStat::CoinsTotal[3], 6);
  EXPECT_TRUE(SaveExists("GameProgress.lss"));
  EXPECT_EQ(show->AllSlides[0].TextID, 657);
  EXPECT_EQ(show->AllSlides[1].TextID, 1001);
  EXPECT_EQ(show->AllSlides[2].TextID, 659);
  EXPECT_EQ(show->AllSlides[2].Picture, story->Sprites[0]);
  EXPECT_EQ(show->AllSlides[3].TextID, 1003) << "side quest 11 not finished";
  EXPECT_EQ(show->AllSlides[4].TextID, 668);
  EXPECT_EQ(show->AllSlides[4].Picture, nullptr) << "Sprites[2] is empty";
  EXPECT_EQ(show->AllSlides[5].TextID, 1005);
  EXPECT_EQ(GameStat::MenState, -3);
  EXPECT_EQ(GameStat::ShowEndingFrames, 5);
  EXPECT_EQ(Slides::Showing.get(), show);

  // Rank 4 is not enough for the promotion slide.
  show->AllSlides[0].TextID = 1000;
  GameStat::CoinsTotal[3] = 4;
  // Called directly this time, without going through the door. The first slide's marker was put
  // back above, because the earlier run had already replaced it with 657.
  story->AgentEnding();
  EXPECT_EQ(GameStat::CoinsTotal[3], 4);
  EXPECT_EQ(show->AllSlides[0].TextID, 1000);
}

TEST_F(StorySlots, ReportReadsHowDeepTheGeneratorsGo) {
  LevelGenerate::StaticType();
  CorridorGenerate::StaticType();
  struct Case {
    int role;
    const char* region;
    float distance;
    int floor;
    std::string message;
    int completes;
  };
  // Two text lines joined by a space, the answer expected when the player should go further down.
  const std::string deeper = L(3) + " " + L(7);
  const Case cases[] = {
      {0, "Wardobe", 41, 0, L(3), 0},   {0, "Wardobe", 40, 0, L(101), 0}, {1, "Wardobe", 41, 0, deeper, 0},
      {1, "Wardobe", 10, 0, L(10), 0},  {0, "Ladder", 0, -50, deeper, 0}, {0, "Ladder", 0, -24, L(235), 1},
      {0, "Ladder", 0, -23, L(102), 0}, {1, "Ladder", 0, -50, deeper, 0}, {1, "Ladder", 0, -49, L(30), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.region) + " " + std::to_string(c.distance) + " " + std::to_string(c.floor));
    SetUp();
    GameStat::PlayerRole = c.role;
    GameStat::RegionName = c.region;
    MakeLevel("Bunker_combat");
    // Slot 0 carries the distance and slot 1 the floor. Both are present in every case, so the
    // region name has to decide which one is read.
    FillSlot(0)->AddComponent<LevelGenerate>()->DistanceFromStart = c.distance;
    FillSlot(1)->AddComponent<CorridorGenerate>()->PlayerPosHotel = c.floor;
    script->SendMessage("Report", {}, true);
    EXPECT_EQ(GameStat::MessageLineText, c.message);
    EXPECT_EQ(StoryProbe::missionCompleted, c.completes);
    EXPECT_EQ(GameStat::sideQuest[15], c.completes ? 3 : 0) << "deep enough, the mission is complete";
    TearDown();
  }
}

TEST_F(StorySlots, DamagedTurnsABottleIntoBloodOnAboutHalfTheZombieHits) {
  MakeLevel("Bunker_combat");
  // A hit from anything but a zombie must leave the message empty. This runs first, before the
  // zombie hits below write their own lines.
  script->SendMessage("Damaged", "Wolf", true);
  EXPECT_EQ(GameStat::MessageLineText, "");
  int filled = 0;
  for (int hit = 0; hit < 60; ++hit) {
    SCOPED_TRACE(hit);
    // Every third hit starts without a bottle, which gives 20 hits with none and 40 with one. That
    // way the branch for a missing bottle gets exercised too.
    TarnelCore::Item[40] = hit % 3 == 0 ? 0 : 1;
    TarnelCore::Item[41] = 0;
    const int bottles = TarnelCore::Item[40];
    script->SendMessage("Damaged", "Zombie (3)", true);
    // The handler leaves its roll in a static, so the test follows whichever branch was taken
    // rather than forcing one. Rolls from 51 to 99 give no blood, and 0 to 50 give it if there is
    // a bottle.
    const int roll = EventHandler::RandomValue;
    ASSERT_GE(roll, 0);
    ASSERT_LT(roll, 100);
    if (roll > 50) {
      EXPECT_EQ(GameStat::MessageLineText, L(626));
      EXPECT_EQ(TarnelCore::Item[40], bottles);
    } else if (bottles == 0) {
      EXPECT_EQ(GameStat::MessageLineText, L(627));
      EXPECT_EQ(TarnelCore::Item[41], 0);
    } else {
      EXPECT_EQ(GameStat::MessageLineText, L(629));
      EXPECT_EQ(TarnelCore::Item[40], 0);
      EXPECT_EQ(TarnelCore::Item[41], 1);
      ++filled;
    }
  }
  // Guards against a loop that never reached the filling branch. With even, independent rolls, 40
  // chances at 51 in 100 make a total miss practically impossible.
  EXPECT_GT(filled, 0);
}

// Every story handler that takes nothing, by name.
std::vector<std::string> PlainHandlerNames() {
  std::vector<std::string> names;
  // The names come from the handler table of the type itself, so a newly added handler without an
  // argument is tested with no list to extend. Handlers that take an argument are left out,
  // because the tests send these names with an empty one.
  for (const auto& [id, handlers] : EventHandler::StaticType().handlers)
    for (const HandlerInfo& h : handlers)
      if (h.arg == MessageArg::None) names.push_back(Messages::Name(id));
  // Sorting keeps the order of the generated tests steady and is required by the binary_search in
  // IncludeTheStoryThreads.
  std::sort(names.begin(), names.end());
  return names;
}

// Every handler, in every story level and both play modes, with the slot tables cut shorter than any
// slot a handler names and the few left empty: nothing crashes, and handlers that only address slots
// change no story state.
class EveryHandler : public StoryTest,
                     public ::testing::WithParamInterface<std::tuple<std::string, const char*, int>> {};

// The first half asks only that nothing crashes, so it sends the handler and then two more
// messages and a frame on the cut tables. The second half applies only to the names in slotOnly,
// which must leave the story snapshot unchanged. A handler that starts to write story state has to
// leave that list.
TEST_P(EveryHandler, ToleratesEmptyAndShortTables) {
  const char* const slotOnly[] = {"WanderingMan", "ManInAbandoned", "ForestAnon",         "PriestTalk",
                                  "WormTalk",     "TraderManTalk",  "KeyFound",           "EyeTalk",
                                  "TosterTalk",   "EatStone",       "StreetAgentTalkAlt", "GhostDoorLadder",
                                  "BeackonRef",   "FlareOnOff"};
  const auto& [name, level, role] = GetParam();
  GameStat::PlayerRole = role;
  MakeLevel(level);
  // Three entries are kept so that both cases occur: an index inside the table with nothing in it,
  // and an index past its end.
  story->ObjectsDep.resize(3);
  story->Beacons.resize(2);
  story->ExitPoints.clear();
  story->Sprites.clear();
  script->SendMessage(name, {}, true);
  script->SendMessage("MovePlayerToLocation", 12, true);
  script->SendMessage("Damaged", "Zombie", true);
  Frame();
  if (std::find(std::begin(slotOnly), std::end(slotOnly), name) != std::end(slotOnly)) {
    // The frame and Damaged may move state of their own; run the handler alone to compare.
    TearDown();
    SetUp();
    GameStat::PlayerRole = role;
    MakeLevel(level);
    // The snapshot is taken after the level is built, so changes made by the setup do not count
    // against the handler.
    const auto alone = Snapshot();
    script->SendMessage(name, {}, true);
    EXPECT_EQ(Snapshot(), alone);
  }
}
// Eight levels and two roles give sixteen tests for each handler name.
INSTANTIATE_TEST_SUITE_P(
    InEveryLevel, EveryHandler,
    ::testing::Combine(::testing::ValuesIn(PlainHandlerNames()),
                       ::testing::Values("Men", "Bunker", "Bunker_combat", "Abandoned", "BRealm", "Ending",
                                         "Forest", "Lab"),
                       ::testing::Values(0, 1)));

// If the handler table came back empty, EveryHandler would have no cases and nothing to fail. Two
// known names prove that the list is really filled.
TEST(EveryHandlerNames, IncludeTheStoryThreads) {
  const auto names = PlainHandlerNames();
  EXPECT_TRUE(std::binary_search(names.begin(), names.end(), "MainQuest_2"));
  EXPECT_TRUE(std::binary_search(names.begin(), names.end(), "Report"));
}

}  // namespace
