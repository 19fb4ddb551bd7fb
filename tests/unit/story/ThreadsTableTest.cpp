// The D-class mission, the side threads, findings and trade as rows (see StoryTest::CheckRow), and what
// rows cannot show: sounds, the clock, slots switched on and off, saving.
#include "game/core/InGameTime.h"
#include "game/core/Inventory.h"
#include "game/environment/Sounds.h"
#include "tests/unit/story/StoryFixture.h"

using namespace engine;
using TarnelAssets::Inventory;

namespace {

// Takes the row by value and returns the changed copy, so a table can say who talks without
// spelling out every field that comes before it. A row that is not wrapped keeps the default of
// that field.
Row Talks(Row r, int slot) {
  r.talks = slot;
  return r;
}
// Wrapping a row with this value states that no slot may be spoken to, which is used where a
// handler must answer with a message or do nothing instead of opening a dialog.
constexpr int kNobody = Row::kNobody;

// A row gives the handler, role, level, starting values, expected changes and message, and where
// needed the level it leads to. Side quest 15 holds the mission stage: 1, 10, 20, 25, 30, 35 and
// 40 make DClassMission talk to slots 0 to 6 in that order. The finished value is 3, smaller than
// most stages, so stages must be compared for equality and not by order. Most finishing handlers
// have a second row, where a wrong or finished stage changes nothing.
const Row kMission[] = {
    Talks({"DClassMission", DClassRun, "Bunker", {{'s', 15, 1}}, {{'i', 13, 1}}, ""}, 0),
    Talks({"DClassMission", DClassRun, "Bunker", {{'s', 15, 10}}, {{'i', 13, 1}}, ""}, 1),
    Talks({"DClassMission", DClassRun, "Bunker", {{'s', 15, 20}}, {{'i', 13, 1}}, ""}, 2),
    Talks({"DClassMission", DClassRun, "Bunker", {{'s', 15, 25}}, {{'i', 13, 1}}, ""}, 3),
    Talks({"DClassMission", DClassRun, "Bunker", {{'s', 15, 30}}, {{'i', 13, 1}}, ""}, 4),
    Talks({"DClassMission", DClassRun, "Bunker", {{'s', 15, 35}}, {{'i', 13, 1}}, ""}, 5),
    Talks({"DClassMission", DClassRun, "Bunker", {{'s', 15, 40}}, {{'i', 13, 1}}, ""}, 6),
    Talks({"DClassMission", DClassRun, "Bunker", {{'s', 15, 3}}, {{'i', 13, 1}}, ""}, kNobody),
    {"StartDMission", DClassRun, "Bunker", {{'x', 1, 5}}, {{'x', 1, 0}, {'i', 21, 1}}, ""},
    {"StartDMission", DClassRun, "Bunker", {{'i', 21, 2}}, {}, ""},
    {"StartDMissionAndMove", DClassRun, "Bunker", {{'x', 1, 5}}, {{'x', 1, 0}, {'i', 21, 1}}, ""},
    {"MCompl", DClassRun, "Forest", {{'s', 15, 20}}, {{'s', 15, 3}}, L(235)},
    {"MCompl", DClassRun, "Forest", {{'s', 15, 3}}, {}, ""},
    {"DMissionComplete", DClassRun, "Bunker_combat", {{'s', 15, 10}}, {{'s', 15, 3}}, L(235)},
    {"DMissionComplete", DClassRun, "Bunker_combat", {{'s', 15, 3}}, {}, ""},
    Talks({"DMissionDarkW", DClassRun, "Bunker_combat", {{'s', 15, 30}}, {{'s', 15, 3}, {'s', 0, 44}}, L(235)},
          6),
    Talks({"DMissionDarkW", DClassRun, "Bunker_combat", {{'s', 15, 20}}, {}, ""}, kNobody),
    {"KoffinFound", DClassRun, "BRealm", {{'s', 15, 35}}, {{'s', 15, 3}, {'x', 4, 1}}, L(235)},
    {"KoffinFound", DClassRun, "BRealm", {{'s', 15, 3}}, {}, L(132)},
    {"KoffinFound", AgentStory, "BRealm", {{'s', 15, 35}}, {}, L(133)},
    Talks({"FoundLeakedTube", DClassRun, "Abandoned", {{'s', 15, 25}}, {}, ""}, 2),
    Talks({"FoundLeakedTube", DClassRun, "Abandoned", {{'s', 15, 10}}, {}, L(1016)}, kNobody),
    {"FoundLeakedTube", AgentStory, "Abandoned", {{'s', 15, 25}}, {}, L(27)},
    {"CollectWaterTube", DClassRun, "Abandoned", {{'s', 15, 25}}, {{'s', 15, 3}, {'x', 6, 99}}, L(130)},
    Talks({"ManTalkStart", AgentStory, "Abandoned", {}, {}, L(212)}, kNobody),
    Talks({"ManTalkStart", DClassRun, "Abandoned", {}, {}, ""}, 7),
    {"ManTalkNext", DClassRun, "Abandoned", {{'s', 15, 40}}, {{'s', 15, 3}}, L(220)},
    {"EndDClassMission", DClassRun, "Abandoned", {{'s', 15, 40}}, {}, L(236)},
    {"EndDClassMission", DClassRun, "Abandoned", {{'s', 15, 25}}, {{'s', 15, 3}}, "", "Ending", 0},
    {"BWorldDoorD", DClassRun, "Forest", {{'s', 15, 1}, {'x', 1, 5}}, {{'s', 15, 2}, {'x', 1, 0}}, L(239)},
    {"BWorldDoorD", DClassRun, "Forest", {{'s', 15, 2}, {'x', 1, 5}}, {{'s', 15, 3}, {'x', 1, 0}}, L(235)},
    {"HitBDoor", AgentStory, "Forest", {}, {}, L(239)},
    // Keys and the blue forest
    {"ShowKey", AgentStory, "Bunker", {}, {{'i', 34, 1}, {'s', 8, 1}}, L(17)},
    {"ShowKey", AgentStory, "Bunker", {{'i', 34, 2}, {'s', 8, 3}}, {}, L(17)},
    {"ReadKey", AgentStory, "Bunker", {}, {}, L(261)},
    {"ReadKey", AgentStory, "Bunker", {{'s', 8, 1}}, {}, L(262)},
    Talks({"BlueForestDoor", AgentStory, "Bunker", {}, {}, L(18)}, kNobody),
    Talks({"BlueForestDoor", AgentStory, "Bunker", {{'s', 8, 1}}, {}, ""}, 22),
    {"EnterBlueForest", AgentStory, "Bunker", {{'i', 34, 1}}, {{'i', 34, 0}}, "", "Forest", 1},
    {"CheckBlueKey", AgentStory, "Bunker", {{'x', 2, 1}}, {{'x', 2, 0}}, L(240)},
    {"ShowKeySec", AgentStory, "Forest", {{'s', 9, 1}}, {{'s', 9, 2}}, L(238)},
    {"ShowKeySec", AgentStory, "Forest", {}, {}, L(238)},
    {"ForestAnonAgree", AgentStory, "Forest", {}, {}, L(162)},
};

// Side quest 20 shows how the rows chain. BoxKing starts it at 1, TosterQ raises it to 2 while
// side quest 7 is 3, BoxQ makes it 3 and BoxKing 4. BoxKnifeCheck then takes item 14 and sets 10.
// Side quest 11 goes from 1 to 4 to 5 through CallTrush, TakeL and AbandonedQuest7. Rows that
// start at a later value guard against a repeated step pushing a thread back, as when CallTrush
// finds side quest 11 at 4 and leaves it there.
const Row kThreads[] = {
    // Toaster and box threads; the lines chosen by side quest 7 alone are in LinesBySideQuest7
    {"MugTakeG", AgentStory, "Bunker", {{'s', 7, 1}}, {{'s', 13, 1}}, L(185)},
    {"MugTakeG", AgentStory, "Bunker", {{'s', 7, 1}, {'s', 13, 2}}, {}, L(185)},
    {"MugTakeG", AgentStory, "Bunker", {{'s', 7, 3}}, {}, L(71)},
    {"BoxQ", AgentStory, "Bunker", {}, {}, L(217)},
    {"BoxQ", AgentStory, "Bunker", {{'s', 7, 2}}, {}, L(210)},
    {"BoxQ", AgentStory, "Bunker", {{'s', 7, 3}}, {}, L(214)},
    {"BoxQ", AgentStory, "Bunker", {{'s', 7, 3}, {'s', 20, 2}}, {{'s', 20, 3}}, L(211)},
    {"BoxQ", AgentStory, "Bunker", {{'s', 7, 3}, {'s', 20, 10}}, {}, L(211)},
    {"TosterQ", AgentStory, "Bunker", {}, {}, L(253)},
    {"TosterQ", AgentStory, "Bunker", {{'s', 20, 1}}, {}, L(252)},
    {"TosterQ", AgentStory, "Bunker", {{'s', 7, 1}}, {}, L(250)},
    {"TosterQ", AgentStory, "Bunker", {{'s', 7, 2}}, {}, L(249)},
    {"TosterQ", AgentStory, "Bunker", {{'s', 7, 2}, {'s', 20, 1}}, {}, ""},
    {"TosterQ", AgentStory, "Bunker", {{'s', 7, 3}, {'s', 20, 1}}, {{'s', 20, 2}}, L(247)},
    {"TosterQ", AgentStory, "Bunker", {{'s', 7, 3}, {'s', 20, 2}}, {}, L(248)},
    Talks({"EyeTalkSet", AgentStory, "Bunker", {}, {{'s', 7, 1}}, ""}, 34),
    {"KeyUsed", AgentStory, "Bunker", {{'s', 7, 1}}, {{'s', 7, 2}}, ""},
    Talks({"TosterSetThree", AgentStory, "Bunker", {{'s', 7, 2}}, {{'s', 7, 3}}, ""}, 24),
    {"ToastA", AgentStory, "Bunker", {}, {}, L(216)},
    {"ToastB", AgentStory, "Bunker", {}, {}, L(228)},
    Talks({"BoxKing", AgentStory, "Bunker", {}, {{'s', 20, 1}}, ""}, 27),
    Talks({"BoxKing", AgentStory, "Bunker", {{'s', 20, 2}}, {}, ""}, 27),
    Talks({"BoxKing", AgentStory, "Bunker", {{'s', 20, 3}}, {{'s', 20, 4}}, L(135)}, kNobody),
    Talks({"BoxKing", AgentStory, "Bunker", {{'s', 20, 10}}, {}, L(135)}, kNobody),
    {"BoxKnight", AgentStory, "Bunker", {{'s', 20, 2}}, {}, L(137)},
    {"BoxKnight", AgentStory, "Bunker", {{'s', 20, 10}}, {}, L(140)},
    Talks({"BoxKnight", AgentStory, "Bunker", {{'s', 20, 4}}, {}, ""}, 42),
    {"BoxKnifeCheck",
     AgentStory,
     "Bunker",
     {{'i', 14, 1}, {'x', 5, 14}, {'s', 20, 4}},
     {{'i', 14, 0}, {'x', 5, 0}, {'s', 20, 10}},
     ""},
    {"BoxKnifeCheck", AgentStory, "Bunker", {{'s', 20, 4}}, {}, L(57)},
    Talks({"EatingStone", AgentStory, "BRealm", {}, {{'x', 6, 90}}, ""}, 8),
    // Cup
    Talks({"StartCup", AgentStory, "Bunker", {{'s', 13, 1}}, {}, ""}, 21),
    Talks({"StartCup", AgentStory, "Bunker", {{'s', 13, 2}}, {}, ""}, 19),
    Talks({"GetCup", AgentStory, "Bunker", {}, {}, L(232)}, kNobody),
    Talks({"GetCup", AgentStory, "Bunker", {{'s', 13, 1}}, {}, ""}, 23),
    {"PutCup", AgentStory, "Bunker", {{'s', 13, 1}}, {{'s', 13, 2}}, L(231)},
    // Hobo
    {"HoboGivesKey", AgentStory, "Abandoned", {}, {{'x', 6, 95}, {'i', 33, 1}}, L(181)},
    {"HoboGivesKey", AgentStory, "Abandoned", {{'x', 6, 5}, {'i', 33, 1}}, {}, L(187)},
    {"SetGhostRadio", AgentStory, "Abandoned", {}, {{'s', 26, 1}, {'x', 6, 95}}, L(233)},
    {"SetGhostRadio", AgentStory, "Abandoned", {{'s', 26, 2}, {'x', 6, 6}}, {{'x', 6, 1}}, L(233)},
    {"NextHoboQuest", AgentStory, "Abandoned", {{'s', 26, 1}}, {{'s', 26, 2}}, ""},
    {"NextHoboQuest", AgentStory, "Abandoned", {{'s', 26, 3}}, {}, ""},
    // Figure
    {"TakeFigure", AgentStory, "Abandoned", {{'x', 1, 3}}, {{'s', 27, 1}, {'i', 9, 1}, {'x', 1, 0}}, ""},
    {"SetStrangeStatue",
     AgentStory,
     "Abandoned",
     {{'x', 1, 3}, {'i', 9, 1}, {'s', 27, 1}},
     {{'s', 27, 2}, {'i', 9, 0}, {'x', 1, 0}},
     ""},
    {"AbandonedHouseTable", AgentStory, "Abandoned", {}, {}, L(151)},
    Talks({"AbandonedHouseTable", AgentStory, "Abandoned", {{'s', 27, 1}}, {}, ""}, 3),
    {"AbandonedHouseTable", AgentStory, "Abandoned", {{'s', 27, 2}}, {}, L(158)},
    // Computer room
    Talks({"CompRoom", AgentStory, "Abandoned", {}, {}, ""}, 43),
    Talks({"CompRoom", AgentStory, "Abandoned", {{'s', 28, 1}}, {}, ""}, 46),
    Talks({"CompRoomEnd", AgentStory, "Abandoned", {}, {{'s', 28, 1}}, ""}, 46),
    {"CompRoomEnd", AgentStory, "Abandoned", {{'s', 28, 1}}, {{'s', 28, 2}}, ""},
    {"CompRoomEnd", AgentStory, "Abandoned", {{'s', 28, 2}}, {}, ""},
    Talks({"CarpetSmall", AgentStory, "Abandoned", {{'s', 28, 1}}, {}, ""}, 47),
    Talks({"CarpetSmall", AgentStory, "Abandoned", {{'s', 28, 2}, {'i', 17, 1}}, {}, ""}, 47),
    Talks({"CarpetSmall", AgentStory, "Abandoned", {{'s', 28, 2}}, {}, ""}, 48),
    {"TakeDirtyKey", AgentStory, "Abandoned", {{'x', 1, 3}}, {{'i', 17, 1}, {'x', 1, 0}}, ""},
    // The calls
    {"CallTrush", AgentStory, "Abandoned", {{'x', 1, 3}}, {{'s', 11, 1}, {'x', 1, 0}}, L(55)},
    {"CallTrush", AgentStory, "Abandoned", {{'s', 11, 4}, {'x', 1, 3}}, {{'x', 1, 0}}, ""},
    {"TakeL", AgentStory, "Abandoned", {{'s', 11, 1}}, {{'s', 11, 4}}, L(254)},
    {"TakeL", AgentStory, "Abandoned", {{'s', 11, 5}}, {}, L(254)},
    {"AbandonedQuest7", AgentStory, "Abandoned", {{'s', 11, 4}}, {{'s', 11, 5}}, L(31)},
    {"CallTower", AgentStory, "Abandoned", {{'x', 1, 3}}, {{'s', 16, 1}, {'x', 1, 0}}, L(55)},
    {"CallTower", AgentStory, "Abandoned", {{'s', 16, 1}, {'x', 1, 3}}, {{'x', 1, 0}}, ""},
};

const std::string kNotEnoughNotes = "{9} " + L(137);

// Item 37 is what the player pays with. Several goods start with exactly the price, which must end
// at 0, and some also with one less, which must buy nothing: 10 buys the radio and 9 does not.
// Limits are checked before the goods are added, so 9995 of item 39 plus 8 gives 10003, while
// 10000 is refused and nothing is paid. TraderManBuy differs, as its 4 notes stay where they are.
// Exchange turns 8 of item 39 into 2 of item 8.
const Row kTrade[] = {
    {"BoxFound", DClassRun, "Bunker", {}, {{'f', 43, 1}, {'i', 27, 1}}, L(563)},
    {"BoxFound", AgentStory, "Bunker", {}, {{'f', 43, 1}, {'i', 37, 5}}, L(242)},
    {"BoxFound", AgentStory, "Bunker", {{'f', 43, 1}}, {}, L(26)},
    {"FoundBlackStone", AgentStory, "Bunker", {}, {}, L(35)},
    {"BuyRadio", AgentStory, "Bunker", {{'i', 37, 10}, {'x', 0, 5}}, {{'i', 37, 0}, {'i', 13, 1}, {'x', 0, 0}}, ""},
    {"BuyRadio", AgentStory, "Bunker", {{'i', 37, 9}, {'x', 1, 5}}, {{'x', 1, 0}}, kNotEnoughNotes},
    {"BuyBeakon", AgentStory, "Bunker", {{'i', 37, 50}, {'i', 28, 5}}, {}, "{1}"},
    {"BuyBeakon", AgentStory, "Bunker", {{'i', 37, 5}, {'i', 28, 4}}, {{'i', 37, 0}, {'i', 28, 5}}, ""},
    {"BuyCardII", AgentStory, "Bunker", {{'i', 37, 50}}, {{'i', 37, 0}, {'i', 23, 1}}, ""},
    {"BuyCardIII", AgentStory, "Bunker", {{'i', 37, 60}}, {{'i', 37, 0}, {'i', 24, 1}}, ""},
    {"BuyCardIV", AgentStory, "Bunker", {{'i', 37, 70}}, {{'i', 37, 0}, {'i', 25, 1}}, ""},
    {"BuyCardIV", AgentStory, "Bunker", {{'i', 37, 70}, {'i', 25, 1}}, {}, "{1}"},
    {"BuyBullet", AgentStory, "Bunker", {{'i', 37, 5}, {'i', 39, 9995}}, {{'i', 37, 0}, {'i', 39, 10003}}, ""},
    {"BuyBullet", AgentStory, "Bunker", {{'i', 37, 5}, {'i', 39, 10000}}, {}, "{1}"},
    {"BuyPistolOne", AgentStory, "Bunker", {{'i', 37, 60}}, {{'i', 37, 0}, {'i', 1, 1}}, ""},
    {"BuyPistolTwo", AgentStory, "Bunker", {{'i', 37, 100}}, {{'i', 37, 0}, {'i', 2, 1}}, ""},
    {"BuyPistolTwo", AgentStory, "Bunker", {{'i', 37, 99}}, {}, kNotEnoughNotes},
    {"BuyWater", AgentStory, "Bunker", {{'i', 37, 1}, {'i', 4, 9}}, {{'i', 37, 0}, {'i', 4, 10}}, ""},
    {"BuyFoodBunker", AgentStory, "Bunker", {{'i', 37, 3}}, {{'i', 37, 0}, {'i', 8, 1}}, ""},
    {"TraderManBuy", AgentStory, "BRealm", {{'i', 37, 4}}, {{'i', 19, 1}, {'x', 7, 150}}, L(176)},
    {"TraderManBuy", AgentStory, "BRealm", {{'i', 19, 1}}, {}, L(180)},
    {"SellStoneKey", AgentStory, "Bunker", {{'i', 18, 2}, {'i', 37, 1}}, {{'i', 18, 1}, {'i', 37, 6}}, L(285)},
    {"SellStoneKey", AgentStory, "Bunker", {}, {}, ""},
    {"Exchange", AgentStory, "Bunker", {{'i', 39, 8}, {'x', 1, 3}}, {{'i', 39, 0}, {'i', 8, 2}, {'x', 1, 0}},
     "+2 " + L(108) + " \u2192 (i) {11}"},
    {"Exchange", AgentStory, "Bunker", {{'i', 39, 7}, {'x', 1, 3}}, {{'x', 1, 0}}, L(9) + L(4)},
    {"WriteReport", AgentStory, "Bunker", {{'i', 37, 6}, {'x', 1, 3}}, {{'i', 37, 0}, {'c', 1, 1}, {'x', 1, 0}}, ""},
    {"WriteReport", AgentStory, "Bunker", {{'i', 37, 5}, {'x', 1, 3}}, {{'x', 1, 0}}, L(9) + L(1015)},
    {"ReadNote", AgentStory, "Bunker", {{'i', 37, 2}}, {{'s', 4, 1}, {'i', 37, 7}}, ""},
    {"ReadNote", AgentStory, "Bunker", {{'s', 4, 1}, {'i', 37, 2}}, {}, ""},
    {"TakeClip", DClassRun, "Bunker", {{'c', 5, 12}, {'i', 39, 3}}, {{'c', 5, 0}, {'i', 39, 15}}, ""},
};

// Messages for gifts and trade contain item names, so these tests need a small item table on top
// of the common story setup.
class ThreadsTable : public StoryTest {
 protected:
  void SetUp() override {
    // The base setup has to run first, so that the names written below are the ones in force when
    // a test starts.
    StoryTest::SetUp();
    // The names the gifts and the trader say.
    Inventory::AllItemsStatic.fill({});
    // The position in the table differs from the ItemID on purpose of the lookup: item 8 sits at
    // index 0 and item 37 at index 2. Code that used the id as an index would find no name. Each
    // name line is 100 plus the id, so a wrong item in a message is easy to recognise.
    Inventory::AllItemsStatic[0].ItemID = 8;
    Inventory::AllItemsStatic[0].NameTextLine = 108;
    Inventory::AllItemsStatic[1].ItemID = 27;
    Inventory::AllItemsStatic[1].NameTextLine = 127;
    Inventory::AllItemsStatic[2].ItemID = 37;
    Inventory::AllItemsStatic[2].NameTextLine = 137;
    Inventory::CoinPropertiesStatic[0].NameLine = 137;
    // The sound name is static and would otherwise carry over from an earlier test.
    Sounds::SoundToPlay.clear();
  }
};

// The fixture already derives from the test base class, so only the parameter interface is added.
// Each row becomes a test of its own with a fresh setup, and rows cannot depend on the order they
// are listed in.
class ThreadRows : public ThreadsTable, public ::testing::WithParamInterface<Row> {};

TEST_P(ThreadRows, LeadToTheirStateMessageAndLevel) {
  CheckRow(GetParam());
}
// The three tables share one test body and differ only in the prefix, which shows in the test
// names and lets one group be run alone.
INSTANTIATE_TEST_SUITE_P(Mission, ThreadRows, ::testing::ValuesIn(kMission));
INSTANTIATE_TEST_SUITE_P(SideThreads, ThreadRows, ::testing::ValuesIn(kThreads));
INSTANTIATE_TEST_SUITE_P(FindingsAndTrade, ThreadRows, ::testing::ValuesIn(kTrade));

// Side quest 7 is the index into the lines, so MugTakeN says 183, 188, 183 and 71 for the values 0
// to 3. The loop goes one further, to 4, where every handler must stay silent.
TEST_F(ThreadsTable, LinesBySideQuest7) {
  struct Case {
    const char* handler;
    int lines[4];
  };
  const Case cases[] = {{"MugName", {189, 204, 207, 208}},       {"MugNameP", {189, 201, 200, 199}},
                        {"MugTakeN", {183, 188, 183, 71}},       {"MugTakeG", {183, 185, 183, 71}},
                        {"PlateWithBread", {195, 196, 197, 198}}, {"BoxR", {227, 225, 210, 222}},
                        {"BoxQ", {217, 215, 210, 214}}};
  for (const Case& c : cases)
    for (int value = 0; value < 5; ++value) {
      SCOPED_TRACE(std::string(c.handler) + " at " + std::to_string(value));
      MakeLevel("Bunker");
      GameStat::sideQuest[7] = value;
      // The silent case expects an empty text, and the message is static, so the line left by the
      // previous value has to be removed first.
      GameStat::MessageLineText.clear();
      script->SendMessage(c.handler, {}, true);
      // The comparison with 4 also keeps the index inside the array of four lines.
      EXPECT_EQ(GameStat::MessageLineText, value < 4 ? L(c.lines[value]) : "");
      // Asking for a line must not move the quest itself. Other state may change: MugTakeG at 1
      // also starts side quest 13, as its row in kThreads shows.
      EXPECT_EQ(GameStat::sideQuest[7], value);
    }
}

// Every finding by its name: its number, and its line in each play mode (0: only the gain is announced).
TEST_F(ThreadsTable, EveryFindingOnceInEachMode) {
  struct Case {
    const char* handler;
    int id, dclass, agent;
  };
  const Case cases[] = {
      {"ManAtHouseReport", 38, 675, 675},    {"StrangeHorceFound", 39, 665, 665},
      {"RustuBarrelFound", 40, 622, 622},    {"AnotherCoffinFound", 41, 531, 531},
      {"GhostFoundD", 42, 531, 531},         {"BoxFound", 43, 563, 242},
      {"WolfFound", 44, 255, 255},           {"BlueWallFound", 45, 256, 256},
      {"LatexManTalk", 46, 548, 166},        {"JoinUsFound", 47, 536, 536},
      {"ComeToUsFound", 48, 536, 536},       {"BFStoneFound", 49, 538, 539},
      {"LSCrateFound", 50, 540, 541},        {"FoudTreeBlock", 51, 542, 543},
      {"GraveBFFound", 52, 544, 544},        {"FoundWorm", 53, 567, 28},
      {"UndamagedPipeFound", 54, 576, 577},  {"WardInsideFound", 55, 578, 579},
      {"DamagedPipeFound", 56, 583, 584},    {"CarpetFound", 57, 257, 257},
      {"LampFound", 58, 573, 574},           {"FoundEndDoor", 59, 588, 589},
      {"RustyBarrelInspected", 60, 591, 591}, {"CageFoundLaddder", 61, 594, 595},
      {"AbnormalSmallRoom", 62, 596, 596},   {"AgentRadioFound", 63, 597, 598},
      {"MovingStatueFound", 64, 600, 600},   {"RustyDoorInspected", 65, 601, 601},
      {"LockedDoor1IterFound", 66, 604, 604}, {"InspectMachine", 67, 621, 621},
      {"StrangeMonitorReport", 68, 174, 174}, {"WolfFoundInWardrobe", 69, 570, 258},
      {"ShoolTableFound", 70, 592, 593},     {"RRWheelFound", 71, 0, 625},
      {"BoxKingFound", 72, 0, 630},          {"BoxKnightFound", 73, 0, 631},
      {"SpaceTrachFound", 74, 0, 633},       {"BoxFigureFound", 75, 0, 635},
      {"SandFound", 76, 0, 637},             {"StrangeBoxFound", 77, 0, 638},
      {"BoxesFoundInRoom", 78, 0, 175},      {"LadderTowerFound", 79, 0, 643},
      {"GetOutFound", 83, 525, 0},           {"GraweWall", 84, 522, 0},
      {"GraveFound", 85, 517, 0},            {"LegsManiqBlock", 86, 516, 515},
      {"ManTalkReport", 87, 511, 510},       {"HandsAndLegsManiq", 88, 507, 508},
      {"ToyFound", 89, 260, 260},            {"ManicTwoLegsFound", 90, 504, 505},
      {"BoxManTalk", 91, 564, 32},           {"ManiqHeadFound", 92, 501, 502},
      {"ManiqFound", 93, 489, 490},          {"BrickMonsterFound", 94, 251, 251},
      {"HandCollumnFound", 95, 499, 500},    {"EyeManTalk", 96, 566, 134},
      {"ManiqHandFound", 97, 497, 498},      {"TowerFound", 98, 547, 259},
      {"MaskFound", 99, 479, 390},           {"FuturThingExplored", 100, 528, 528},
      {"NoteClostWorldExplored", 101, 0, 0},
  };
  GameStat::DetectedPlatform = 1;  // the gain's announcement without the keyboard hint
  for (Role role : {DClassRun, AgentStory}) {
    MakeLevel("Bunker");
    GameStat::PlayerRole = role;
    // Both modes run in the same test with no new setup between them. Without clearing the
    // findings, everything would already count as found in the second mode, and without clearing
    // the items the totals would start too high.
    GameStat::ItemStat.fill(0);
    TarnelCore::Item.fill(0);
    int found = 0;
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.handler) + " role " + std::to_string(role));
      script->SendMessage(c.handler, {}, true);
      ++found;
      const int line = role == DClassRun ? c.dclass : c.agent;
      const std::string gain = role == DClassRun ? "+1 " + L(127) : "+5 " + L(137);
      // A line of its own replaces the announcement of the gain, but the reward is still paid, as
      // the counts below check.
      EXPECT_EQ(GameStat::MessageLineText, line ? L(line) : gain);
      EXPECT_EQ(GameStat::ItemStat[c.id], 1);
      // The running total shows that each finding pays once. After all 61 the D-class run holds 61
      // of item 27 and the agent 305 of item 37, while the other mode's reward stays at 0.
      EXPECT_EQ(TarnelCore::Item[27], role == DClassRun ? found : 0);
      EXPECT_EQ(TarnelCore::Item[37], role == AgentStory ? 5 * found : 0);
    }
    // No handler in the table owns these three numbers, so a mark here would mean that some
    // finding wrote to the wrong place.
    for (int n : {80, 81, 82}) EXPECT_EQ(GameStat::ItemStat[n], 0) << n;
  }
}

TEST_F(ThreadsTable, UniItemFoundByNameWithItsNumber) {
  MakeLevel("Forest");
  GameStat::PlayerRole = 1;
  script->SendMessage("UniItemFound", 150, true);
  EXPECT_EQ(GameStat::ItemStat[150], 1);
  EXPECT_EQ(TarnelCore::Item[37], 5);
  script->SendMessage("UniItemFound", 150, true);
  EXPECT_EQ(GameStat::MessageLineText, L(26));
  EXPECT_EQ(TarnelCore::Item[37], 5);
  script->SendMessage("UniItemFound", 200, true);  // past the table: nothing found, nothing paid
  // A negative number must be turned away as well as one that is too large, since either would
  // index outside the table.
  script->SendMessage("UniItemFound", -1, true);
  EXPECT_EQ(TarnelCore::Item[37], 5);
}

TEST_F(ThreadsTable, SoundsOfTheMission) {
  struct Case {
    // The value of side quest 15 before the message. BWorldDoorD plays a different sound at 1 than
    // at 2, and DMissionDarkW plays one at 30 and none at 20.
    int stage;
    const char* handler;
    const char* sound;
  };
  for (const Case& c : {Case{30, "DMissionDarkW", "Radio"}, Case{1, "BWorldDoorD", "Wolf_howling"},
                        Case{2, "BWorldDoorD", "Wolf"}, Case{20, "DMissionDarkW", ""}}) {
    MakeLevel("Forest");
    GameStat::sideQuest[15] = c.stage;
    // The last case expects no sound right after one that played "Wolf", so a leftover name would
    // make it fail.
    Sounds::SoundToPlay.clear();
    script->SendMessage(c.handler, {}, true);
    EXPECT_EQ(Sounds::SoundToPlay, c.sound) << c.handler << " at " << c.stage;
  }
}

// Passing time is only requested by the handlers: they leave the seconds still to go in
// TimeModLeft and raise TimeModifer. No frame runs in this test, so the full amounts, 43200 and
// then 3600, can be read back.
TEST_F(ThreadsTable, TheClockPassesForTheReportAndTheForestAgreement) {
  MakeLevel("Forest");
  script->SendMessage("ForestAnonAgree", {}, true);
  EXPECT_EQ(InGameTime::TimeModLeft, 12 * 3600) << "half a day goes by on the clock itself";
  EXPECT_GT(GameStat::TimeModifer, 1);
  // Clears the half day so that the next value comes from the report alone.
  InGameTime::TimeModLeft = 0;
  // Six is the price of exactly one report, so the second WriteReport further down finds nothing
  // to pay with.
  TarnelCore::Item[37] = 6;
  script->SendMessage("WriteReport", {}, true);
  EXPECT_EQ(InGameTime::TimeModLeft, 3600);
  EXPECT_EQ(GameStat::TimeModifer, 50);
  // The influence it earns is written at once: the menu reads the counters back whenever it opens.
  GameStat::CoinsTotal.fill(0);
  // The counters in memory were just set to 0, so the 1 checked below can only come from what the
  // report stored.
  GameStat::LoadCoins();
  EXPECT_EQ(GameStat::CoinsTotal[1], 1);
  // Back to 0 once more, because the refused report must leave it untouched and the 3600 from the
  // paid one would hide that.
  InGameTime::TimeModLeft = 0;
  GameStat::TimeModifer = 1;
  script->SendMessage("WriteReport", {}, true);  // no notes left: no hour either
  EXPECT_EQ(InGameTime::TimeModLeft, 0);
}

// Rows cannot express whether an object is switched on, so it is checked here on real slot
// objects: 11 for the door, 44 and 45 for the computer room.
TEST_F(ThreadsTable, SlotsSwitchedByTheDoorAndTheComputerRoom) {
  MakeLevel("Abandoned");
  GameObject* hit = FillSlot(11);
  GameObject* before = FillSlot(44);
  GameObject* after = FillSlot(45);
  // These two start switched off, otherwise switching them on could not be seen.
  hit->SetActive(false);
  after->SetActive(false);
  script->SendMessage("HitBDoor", {}, true);
  EXPECT_TRUE(hit->activeSelf());
  script->SendMessage("CompRoom", {}, true);
  EXPECT_TRUE(before->activeSelf()) << "the first visit only talks";
  // The value CompRoomEnd leaves after the first visit. From then on CompRoom swaps the two
  // objects, 44 off and 45 on.
  GameStat::sideQuest[28] = 1;
  script->SendMessage("CompRoom", {}, true);
  EXPECT_FALSE(before->activeSelf());
  EXPECT_TRUE(after->activeSelf());
}

TEST_F(ThreadsTable, TakeClipSavesOnlyTheAgent) {
  for (Role role : {DClassRun, AgentStory}) {
    // Each role gets its own setup and teardown, so that a save written for one cannot be mistaken
    // for the other's.
    SetUp();
    MakeLevel("Bunker");
    GameStat::PlayerRole = role;
    script->SendMessage("TakeClip", {}, true);
    // Compares two truth values, so it demands the file for the agent and equally demands its
    // absence in the D-class run.
    EXPECT_EQ(SaveExists("SaveGame0.lss"), role == AgentStory);
    TearDown();
  }
}

TEST_F(ThreadsTable, TheMissionMovesThePlayerToTheGate) {
  MakeLevel("Bunker");
  // Exit 0 lies at the origin and the gate at (4, 0, 7), so a player sent to the exit instead of
  // slot 10 would fail both checks.
  FillExit(0, {0, 0, 0});
  GameObject* gate = FillSlot(10);
  gate->transform()->SetPosition({4, 0, 7});
  script->SendMessage("StartDMissionAndMove", {}, true);
  // Only x and z are compared, within a small tolerance, and the height is left open.
  EXPECT_NEAR(player->transform()->position().x, 4, 1e-4);
  EXPECT_NEAR(player->transform()->position().z, 7, 1e-4);
  // Side quest 9 at 2 is the state ShowKeySec leaves behind when it starts from 1, as its row in
  // kMission shows.
  GameStat::sideQuest[9] = 2;
  GameObject* place = FillSlot(25);
  // Placed on the other side of the origin from the gate, so the x of -3 proves a second move and
  // cannot be left over from the first.
  place->transform()->SetPosition({-3, 0, 1});
  script->SendMessage("GoToKeyPlace", {}, true);
  EXPECT_NEAR(player->transform()->position().x, -3, 1e-4);
}

}  // namespace
