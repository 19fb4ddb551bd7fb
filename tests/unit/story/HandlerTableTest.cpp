// The story handlers of the agent story and the shared ones as rows (see StoryTest::CheckRow).
#include <cstring>

#include "game/core/InGameTime.h"
#include "tests/unit/story/StoryFixture.h"

using namespace engine;

namespace {

// Two texts joined into one expected message, used by the SetFirstScanner row that has too few
// coins: that handler shows both texts one after the other. It must stay above kRows, because
// objects at namespace scope in one file are initialised in the order they are defined.
const std::string k9_38 = L(9) + L(38);

// A row holds the handler, the story object, the level, the values set beforehand, the values
// expected afterwards and the expected text. It may go on with the level to load and its number,
// and last a region name; rows that need only the region fill the two before it with nullptr and
// 0. Rows repeating a handler pin its branches. In the PourWaterMachine rows, item 4 drops from 2
// to 1 while side value 29 rises from 40 to 50; at 100 the item is still used up but no rise is
// listed, and without the item only text 57 is expected.
const Row kRows[] = {
    // Agent main quest
    {"MainQuest_1", AgentStory, "Bunker", {{'m', 3, 4}}, {}, ""},
    {"MainQuest_1", AgentStory, "Bunker", {}, {{'m', 3, 2}}, L(244)},
    {"MainQuest_1", AgentStory, "Bunker", {{'m', 3, 1}}, {{'m', 3, 2}}, L(244)},
    {"MainQuest_2", AgentStory, "Abandoned", {{'m', 3, 5}}, {{'m', 3, 6}}, L(243)},
    {"MainQuest_2", AgentStory, "Abandoned", {{'m', 3, 6}}, {}, ""},
    {"MainQuest_3", AgentStory, "Bunker", {{'m', 3, 3}}, {{'m', 3, 7}, {'m', 7, 1}}, ""},
    {"MainQuest_3", AgentStory, "Bunker", {{'m', 3, 9}, {'m', 7, 2}}, {}, ""},
    {"SecondAgentDialogEnd", AgentStory, "Bunker", {{'m', 3, 1}}, {{'m', 3, 3}}, ""},
    {"SecondAgentDialogEnd", AgentStory, "Bunker", {{'m', 3, 8}}, {}, ""},
    {"FirstAgentDialogEnd", AgentStory, "Bunker", {}, {{'m', 3, 1}}, ""},
    {"FirstAgentDialogEnd", AgentStory, "Bunker", {{'m', 3, 4}}, {}, ""},
    {"ReadEndNote", AgentStory, "Forest", {{'m', 3, 2}, {'c', 0, 1}}, {{'m', 3, 4}, {'c', 0, 8}}, L(1018)},
    {"ReadEndNote", AgentStory, "Forest", {{'m', 3, 4}}, {}, L(1018)},
    {"ExitFound", AgentStory, "Abandoned", {{'m', 3, 7}}, {{'m', 3, 8}}, L(246)},
    {"ExitFound", AgentStory, "Abandoned", {{'m', 3, 6}}, {}, ""},
    {"RadioMonsterFound",
     AgentStory,
     "Abandoned",
     {{'m', 3, 2}, {'x', 1, 44}},
     {{'m', 3, 10}, {'x', 1, 0}},
     L(662)},
    {"NotFromHere", AgentStory, "Forest", {}, {{'m', 1, 1}}, ""},
    {"NotFromHere", AgentStory, "Forest", {{'m', 1, 2}}, {}, ""},
    {"NoteFound", AgentStory, "Forest", {{'m', 1, 1}, {'x', 1, 676583}}, {{'m', 1, 2}}, ""},
    {"NoteFound", AgentStory, "Forest", {{'m', 1, 1}, {'x', 1, 5}}, {}, ""},
    {"EndingLever", AgentStory, "Bunker", {{'m', 0, 1}}, {{'m', 0, 100}}, ""},
    {"AgentTalk", AgentStory, "Bunker", {{'m', 4, 2}, {'m', 3, 1}}, {}, L(152)},
    {"AgentTalk", AgentStory, "Bunker", {{'m', 3, 1}}, {}, L(142)},
    {"AgentTalk", AgentStory, "Bunker", {{'m', 3, 5}}, {}, L(144)},
    {"AgentTalk", AgentStory, "Bunker", {{'m', 3, 7}}, {}, L(148)},
    {"AgentTalk", AgentStory, "Bunker", {{'m', 3, 6}}, {}, ""},
    {"FirstAgentDialog", AgentStory, "Bunker", {{'s', 7, 2}, {'x', 1, 9}}, {{'x', 1, 0}}, L(154)},
    {"FirstAgentDialog", AgentStory, "Bunker", {{'s', 7, 3}, {'x', 1, 9}}, {{'x', 1, 0}}, L(156)},
    {"FirstAgentDialog", AgentStory, "Bunker", {{'s', 7, 4}, {'x', 1, 9}}, {}, ""},
    // Realms and machines
    {"PortalFwd", AgentStory, "Bunker", {{'m', 4, 1}, {'x', 1, 3}}, {{'m', 4, 2}, {'x', 1, 0}}, ""},
    {"PortalBwd", AgentStory, "Bunker", {{'m', 4, 1}}, {{'m', 4, 0}}, ""},
    {"FourRealm", AgentStory, "Bunker", {{'m', 4, 6}}, {{'m', 4, 4}}, ""},
    {"DoorToStreet", AgentStory, "Bunker", {{'m', 4, 5}}, {}, "", "Abandoned", 2},
    {"DoorToStreet", AgentStory, "Bunker", {{'m', 4, 6}}, {}, "", "Abandoned", 3},
    {"DoorToStreet", AgentStory, "Bunker", {{'m', 4, 3}, {'x', 1, 3}}, {{'x', 1, 0}}, ""},
    {"PourWaterMachine", AgentStory, "Bunker", {{'i', 4, 1}, {'s', 29, 100}}, {{'i', 4, 0}}, L(639)},
    {"PourWaterMachine",
     AgentStory,
     "Bunker",
     {{'i', 4, 2}, {'s', 29, 40}},
     {{'i', 4, 1}, {'s', 29, 50}},
     L(639)},
    {"PourWaterMachine",
     AgentStory,
     "Abandoned",
     {{'i', 4, 1}, {'m', 4, 5}, {'s', 17, 90}},
     {{'i', 4, 0}, {'s', 17, 100}},
     L(639)},
    {"PourWaterMachine",
     AgentStory,
     "Abandoned",
     {{'i', 4, 1}, {'m', 4, 6}, {'s', 1, 50}},
     {{'i', 4, 0}, {'s', 1, 60}},
     L(639)},
    {"PourWaterMachine", AgentStory, "Bunker", {{'s', 29, 40}}, {}, L(57)},
    {"PourBloodMachine",
     AgentStory,
     "Bunker",
     {{'i', 41, 1}, {'m', 4, 3}, {'s', 29, 50}},
     {{'i', 41, 0}},
     L(641)},
    {"PourBloodMachine",
     AgentStory,
     "Bunker",
     {{'i', 41, 1}, {'s', 29, 50}},
     {{'i', 41, 0}, {'s', 29, 40}},
     L(641)},
    {"PourBloodMachine",
     AgentStory,
     "Bunker",
     {{'i', 41, 1}, {'m', 4, 6}, {'s', 1, 0}},
     {{'i', 41, 0}},
     L(641)},
    {"PourBloodMachine", AgentStory, "Bunker", {}, {}, L(57)},
    {"PourWaterMachineDamaged", AgentStory, "Bunker", {{'i', 4, 2}}, {{'i', 4, 1}, {'i', 40, 1}}, L(644)},
    {"PourBloodMachineDamaged",
     AgentStory,
     "Bunker",
     {{'i', 41, 1}, {'i', 40, 1}},
     {{'i', 41, 0}, {'i', 40, 2}},
     L(644)},
    {"PourBloodMachineDamaged", AgentStory, "Bunker", {{'i', 4, 3}}, {}, L(57)},
    {"StationGhostTalk", AgentStory, "Abandoned", {{'s', 17, 90}, {'i', 42, 1}}, {}, L(649)},
    {"StationGhostTalk", AgentStory, "Abandoned", {{'s', 17, 89}, {'i', 42, 1}}, {}, L(653)},
    {"StationGhostTalk", AgentStory, "Abandoned", {{'s', 17, 10}}, {}, ""},
    {"TakeGhostCard", AgentStory, "Abandoned", {}, {{'i', 42, 1}}, L(654)},
    // Beacons
    {"Beacon18",
     AgentStory,
     "Forest",
     {{'i', 28, 1}, {'x', 1, 7}},
     {{'s', 18, 1}, {'i', 28, 0}, {'x', 1, 0}},
     L(202)},
    {"Beacon18", AgentStory, "Forest", {{'s', 18, 1}, {'i', 28, 1}}, {}, ""},
    {"Beacon19", AgentStory, "Forest", {}, {}, L(203)},
    {"Beacon22", DClassRun, "Forest", {{'i', 28, 2}}, {{'s', 22, 1}, {'i', 28, 1}}, L(202)},
    {"Beacon24", AgentStory, "Forest", {{'i', 28, 1}}, {{'s', 24, 1}, {'i', 28, 0}}, L(202)},
    {"Beacon25", AgentStory, "Forest", {{'i', 28, 1}}, {{'s', 25, 1}, {'i', 28, 0}}, L(202)},
    // "BRealm" and the worm
    {"PutGPOn", AgentStory, "Bunker", {}, {}, "", "BRealm", 0},
    {"RemoveGP", AgentStory, "BRealm", {{'m', 4, 3}}, {{'m', 4, 0}, {'m', 0, 1}}, "", "Bunker", 1},
    {"RemoveGP", AgentStory, "BRealm", {{'m', 0, 100}}, {}, "", "Bunker", 1},
    {"RemoveGP", DClassRun, "BRealm", {{'x', 2, 1}}, {{'x', 2, 0}}, L(237)},
    {"WormMan", AgentStory, "BRealm", {}, {{'s', 0, 103}}, "", "Bunker", 1},
    {"WormMan", AgentStory, "BRealm", {{'i', 19, 1}, {'x', 1, 4}}, {{'x', 1, 0}}, L(157)},
    {"PriestBWorld", AgentStory, "BRealm", {}, {{'s', 0, 103}}, ""},
    {"PriestBWorld", AgentStory, "BRealm", {{'i', 19, 1}}, {}, ""},
    // "Men" menu entries and upgrades
    {"CheckAgent", AgentStory, "Men", {}, {}, L(190)},
    {"CheckAgent", AgentStory, "Men", {{'c', 3, 1}}, {{'x', 0, 111}}, ""},
    {"CheckRoom", AgentStory, "Men", {{'c', 3, 1}}, {}, L(191)},
    {"CheckBeacon", AgentStory, "Men", {{'c', 3, 2}}, {}, L(192)},
    {"CheckAllBeacon", AgentStory, "Men", {{'c', 3, 4}}, {{'x', 0, 111}}, ""},
    {"CheckRadioMonster", AgentStory, "Men", {{'c', 3, 4}}, {}, L(663)},
    {"CheckEnding", AgentStory, "Men", {{'c', 3, 5}}, {}, L(91)},
    {"CheckEnding", AgentStory, "Men", {{'c', 3, 6}}, {{'x', 0, 111}}, ""},
    {"SetFirstScanner", DClassRun, "Men", {{'c', 1, 7}}, {{'c', 1, 2}, {'c', 2, 1}}, ""},
    {"SetFirstScanner", DClassRun, "Men", {{'c', 1, 4}}, {}, k9_38},
    {"DClassUpgrade", DClassRun, "Men", {{'c', 1, 5}}, {{'c', 1, 0}, {'c', 4, 1}}, ""},
    {"DClassUpgrade", DClassRun, "Men", {{'c', 1, 4}}, {}, ""},
    // Endings
    {"QuestEnding", DClassRun, "Forest", {}, {{'s', 0, 6}}, "", "Ending", 0},
    {"EndGameD", AgentStory, "Abandoned", {}, {{'s', 0, 7}}, "", "Ending", 0},
    {"EndDoorForest", DClassRun, "Forest", {}, {{'s', 0, 44}}, "", "Ending", 0},
    {"EndDoorForest", AgentStory, "Forest", {{'s', 9, 1}}, {}, "", "Bunker", 7},
    {"EndDoorForest", AgentStory, "Forest", {{'s', 9, 2}}, {{'s', 9, 3}}, "", "Bunker", 10},
    {"EndDoorForest", AgentStory, "Forest", {{'s', 9, 5}}, {}, "", "Bunker", 10},
    {"DoorInWardobe", DClassRun, "Bunker_combat", {{'s', 15, 1}}, {}, L(241)},
    {"DoorInWardobe", DClassRun, "Bunker_combat", {{'s', 15, 3}}, {{'s', 0, 44}}, "", "Ending", 0},
    {"DoorInWardobe", AgentStory, "Bunker_combat", {}, {}, "", "Bunker", 5},
    {"DClassEnd",
     DClassRun,
     "Ending",
     {{'x', 3, 3}, {'i', 39, 20}, {'i', 27, 12}, {'c', 1, 2}, {'c', 5, 1}},
     {{'x', 3, 0}, {'i', 27, 0}, {'c', 1, 5}, {'c', 5, 21}},
     "",
     "Men",
     0},
    {"ManDead", AgentStory, "Bunker", {{'c', 6, 2}}, {{'c', 6, 1}}, ""},
    {"ManDead", AgentStory, "Bunker", {}, {}, ""},
    {"GoodEndingAgent", AgentStory, "Abandoned", {}, {}, "", "Men", 0},
    // Travel
    {"LeaveForest", AgentStory, "Forest", {}, {}, "", "Bunker", 12},
    {"GoToTower", AgentStory, "Abandoned", {}, {}, "", "Abandoned", 1},
    {"GoInsideWardrobe", DClassRun, "Bunker", {}, {}, "", "Bunker_combat", 4},
    {"GoToAbandoned", AgentStory, "Abandoned", {{'x', 1, 8}}, {{'x', 1, 0}}, ""},
    {"GoToBace", AgentStory, "Abandoned", {{'x', 1, 8}}, {{'x', 1, 0}}, ""},
    // Terminals and services
    {"WeaponTerminal", DClassRun, "Bunker", {}, {}, L(178)},
    {"MainScreen", DClassRun, "Bunker", {}, {}, L(178)},
    {"MainScreen", AgentStory, "Bunker", {}, {}, ""},
    {"GetAid", DClassRun, "Bunker", {}, {}, L(131)},
    {"GetAid", AgentStory, "Bunker", {{'x', 1, 5}, {'c', 3, 1}}, {{'s', 14, 1}, {'x', 1, 0}}, "{19}"},
    // Reports
    {"Report", DClassRun, "Bunker", {{'x', 2, 1}}, {{'x', 2, 0}}, L(2)},
    {"Report", DClassRun, "BRealm", {}, {}, L(112)},
    {"Report", DClassRun, "Bunker_combat", {}, {}, L(101), nullptr, 0, "Wardobe"},
    {"Report", DClassRun, "Bunker_combat", {{'s', 15, 3}}, {}, L(103), nullptr, 0, "Ladder"},
    {"Report", DClassRun, "Bunker_combat", {}, {}, L(102), nullptr, 0, "Ladder"},
    {"Report", AgentStory, "Bunker", {{'m', 3, 1}}, {}, L(16)},
    {"Report", AgentStory, "Bunker", {{'m', 3, 2}}, {}, L(2)},
    {"Report", AgentStory, "BRealm", {}, {}, L(34)},
    {"Report", AgentStory, "Abandoned", {}, {}, L(15), nullptr, 0, "Desert"},
    {"Report", AgentStory, "Abandoned", {}, {}, L(12), nullptr, 0, "ScaredForest"},
    {"Report", AgentStory, "Abandoned", {}, {}, L(13), nullptr, 0, "StaticTower"},
    {"Report", AgentStory, "Bunker_combat", {}, {}, L(10), nullptr, 0, "Wardobe"},
    {"Report", AgentStory, "Bunker_combat", {}, {}, L(30), nullptr, 0, "Ladder"},
    {"Report", AgentStory, "Bunker_combat", {}, {}, L(3), nullptr, 0, "ZombieWorld"},
    {"Report", AgentStory, "Men", {}, {}, ""},
};


// Fixture for the tests below that need several steps or look at files and clock values, which a
// single row cannot express.
class HandlerTable : public StoryTest {};
// Adding WithParamInterface turns every row into a test of its own on a new fixture object, so one
// failing row does not stop the others.
class HandlerRows : public StoryTest, public ::testing::WithParamInterface<Row> {};

// The body stays this small because CheckRow does the setup, the call and the comparisons. A new
// branch of a handler needs only a new row in the table.
TEST_P(HandlerRows, LeadToTheirStateMessageAndLevel) {
  CheckRow(GetParam());
}
// Without this line the rows would never run. No name generator is given, so the tests are
// numbered by position in kRows, and a row inserted in the middle shifts the numbers of all rows
// after it.
INSTANTIATE_TEST_SUITE_P(EveryRow, HandlerRows, ::testing::ValuesIn(kRows));

// The handlers that save: the progress counters always reach the disk, the saved game only in a level.
struct Saving {
  // The name the handler is called by through SendMessage, and also the label printed for the
  // case.
  const char* handler;
  const char* level;
  // Does two jobs: it picks the starting state of the test and says whether SaveGame0.lss must
  // exist afterwards.
  bool savesGame;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// Saving. Without it a case would be printed as raw bytes, which here include pointer values.
void PrintTo(const Saving& c, std::ostream* os) {
  *os << c.handler;
}

// Kept apart from HandlerRows because a fixture class has one parameter type, and the cases here
// are Saving instead of Row.
class SavingHandlers : public StoryTest, public ::testing::WithParamInterface<Saving> {};

TEST_P(SavingHandlers, WriteTheirFiles) {
  const Saving& c = GetParam();
  MakeLevel(c.level);
  // The level alone is not enough for the handlers to reach their saving branch, so each group
  // also gets the state it needs before the call.
  if (c.savesGame) {  // an agent well into the story, in a conversation
    GameStat::PlayerRole = 1;
    // Nothing below passes this value to the handler. It is the story state from which the rank
    // checked at the end is worked out.
    GameStat::mainQuest[3] = 6;
    GameStat::ConvState = 3;
  } else {  // the menu, with coins to spend
    // Five is just enough for both menu handlers. In the table SetFirstScanner takes 7 coins down
    // to 2 and DClassUpgrade takes 5 down to 0, while both refuse at 4, and a refused purchase
    // would not show the saving.
    GameStat::CoinsTotal[1] = 5;
  }
  script->SendMessage(c.handler, {}, true);
  // Expected in all five cases, whichever branch set up the state.
  EXPECT_TRUE(SaveExists("GameProgress.lss"));
  // Comparing with the flag checks both directions: the file must be there for the level cases and
  // must be absent for the menu cases. The second half means something only if no such file is
  // left over when the test starts.
  EXPECT_EQ(SaveExists("SaveGame0.lss"), c.savesGame);
  if (c.savesGame) {
    // The test itself never writes CoinsTotal[3], so the 2 has to come from the save. It belongs
    // to the state 6 given to main quest 3 above; change that and this number has to be checked
    // again.
    EXPECT_EQ(GameStat::CoinsTotal[3], 2) << "the rank follows every save";
  }
}
// A handler that gains a save belongs in this list, with true when it writes the saved game from a
// level and false when it writes only the counters from the menu.
INSTANTIATE_TEST_SUITE_P(Each, SavingHandlers,
                         ::testing::Values(Saving{"GameSave", "Bunker", true}, Saving{"PosterCheck", "Bunker", true},
                                           Saving{"GetAid", "Bunker", true}, Saving{"SetFirstScanner", "Men", false},
                                           Saving{"DClassUpgrade", "Men", false}));

// The steps share static clock and game values, so their order matters: each block starts from
// what the one before it left, apart from the values reset by hand.
TEST_F(HandlerTable, ClockHandlers) {
  MakeLevel("Abandoned");
  // Any value other than 0 would do; it makes the later check for 0 show that PassHour ended the
  // conversation.
  GameStat::ConvState = 12;
  script->SendMessage("PassHour", {}, true);
  // PassHour is checked by what it leaves set, 3600 in TimeModLeft and 50 in TimeModifer. The test
  // runs no frame at this point, so it does not look at the hour itself.
  EXPECT_EQ(InGameTime::TimeModLeft, 3600);
  EXPECT_EQ(GameStat::TimeModifer, 50);
  EXPECT_EQ(GameStat::ConvState, 0);
  // Both are put back by hand, because no frame has run to use them up and the frames further down
  // should not start with this passage of time pending.
  InGameTime::TimeModLeft = 0;
  GameStat::TimeModifer = 1;

  // The region has not been set to the tower yet, so the same message that works below must leave
  // the sky mode alone here.
  script->SendMessage("EventOneOn", {}, true);
  EXPECT_EQ(InGameTime::SkyMovementMode, ModeT::SameAsTime) << "only at the static tower";
  GameStat::RegionName = "StaticTower";
  // Only RegionName differs from the call before, which shows that the region decides.
  script->SendMessage("EventOneOn", {}, true);
  EXPECT_EQ(InGameTime::SkyMovementMode, ModeT::FastMovement);
  script->SendMessage("EventOneOff", {}, true);
  EXPECT_EQ(InGameTime::SkyMovementMode, ModeT::SameAsTime);

  // The tower's sky follows happening 0 every frame, and a new level starts with the clock's sky.
  GameStat::ActiveHappenings[0] = 1;
  // No message is sent this time: the mode was just switched back to SameAsTime, so the frame
  // alone must bring FastMovement back from the happening.
  Frame();
  EXPECT_EQ(InGameTime::SkyMovementMode, ModeT::FastMovement);
  // The mode is still FastMovement when the new level is made, so the last check fails if the mode
  // is carried over from the tower.
  MakeLevel("Forest");
  Frame();
  EXPECT_EQ(InGameTime::SkyMovementMode, ModeT::SameAsTime);
}

// Goes beyond the DClassEnd row of the table by looking for the file as well. That row adds to
// counters already in use, 2 + 3 = 5 and 1 + 20 = 21; here they start at 0, so the payouts appear
// as they are, 3 and 20.
TEST_F(HandlerTable, DClassEndPaysOutAndSavesTheCounters) {
  MakeLevel("Ending");
  // Both sources must be filled before the message, since the handler reads them to work out the
  // payout: these points go to CoinsTotal[1] and item 39 goes to CoinsTotal[5].
  EventHandler::GiveInfPoints = 3;
  TarnelCore::Item[39] = 20;
  script->SendMessage("DClassEnd", {}, true);
  EXPECT_EQ(GameStat::CoinsTotal[1], 3);
  EXPECT_EQ(GameStat::CoinsTotal[5], 20);
  EXPECT_TRUE(SaveExists("GameProgress.lss"));
}

// Sends the same message twice, first without and then with a saved game, so that both paths of
// the handler are run.
TEST_F(HandlerTable, EndOfGameDeletesTheAgentsSaveOnlyWhenThere) {
  MakeLevel("Ending");
  script->SendMessage("EndOfGame", {}, true);  // no save yet: nothing to delete, still back to the menu
  // Checked after the first call, so the return to the menu is shown not to depend on a file
  // having been deleted.
  EXPECT_EQ(TarnelCore::NextLevelToLoad, "Men");
  // Writes the save directly instead of through a handler, so this test depends only on EndOfGame.
  GameStat::SaveGame();
  // An ASSERT, since the check for a missing file after the next call would pass for the wrong
  // reason if the save had never been written.
  ASSERT_TRUE(SaveExists("SaveGame0.lss"));
  script->SendMessage("EndOfGame", {}, true);
  EXPECT_FALSE(SaveExists("SaveGame0.lss"));
  // Guards against a deletion that clears more than the agent's own save.
  EXPECT_TRUE(SaveExists("GameProgress.lss")) << "the counters outlive the agent";
}

}  // namespace
