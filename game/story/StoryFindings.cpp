// Findings the player reports by clicking on strange things, the trader's goods, selling and
// exchanging, and report writing.
#include "game/core/InGameTime.h"
#include "game/core/Inventory.h"
#include "game/story/EventHandler.h"
#include "game/story/StorySteps.h"

using namespace engine;
using namespace Story;
using TarnelAssets::Inventory;

namespace {

// What a new finding shows in each play mode; -1 leaves the announcement of the reward on the line.
struct Shows {
  int dclass, agent;
  // One number fills both modes, so Shows(kNone) keeps both silent.
  constexpr Shows(int Both) : dclass(Both), agent(Both) {}
  constexpr Shows(int DClassLine, int AgentLine) : dclass(DClassLine), agent(AgentLine) {}
};
constexpr int kNone = -1;

// Ties a handler name to an index in GameStat::ItemStat and to the lines of its first report.
struct Finding {
  const char* handler;
  int id;
  Shows lines;
};

// Each id must stay unique, because UniItemFound marks a finding by id alone: a second row with
// the same id would count as already reported. Lines may be shared, as 531 is by ids 41 and 42,
// which are still rewarded separately.
const Finding kFindings[] = {
    // The same line in both play modes
    {"ManAtHouseReport", 38, Shows(675)},
    {"StrangeHorceFound", 39, Shows(665)},
    {"RustuBarrelFound", 40, Shows(622)},
    {"AnotherCoffinFound", 41, Shows(531)},
    {"GhostFoundD", 42, Shows(531)},
    {"WolfFound", 44, Shows(255)},
    {"BlueWallFound", 45, Shows(256)},
    {"JoinUsFound", 47, Shows(536)},
    {"ComeToUsFound", 48, Shows(536)},
    {"GraveBFFound", 52, Shows(544)},
    {"CarpetFound", 57, Shows(257)},
    {"RustyBarrelInspected", 60, Shows(591)},
    {"AbnormalSmallRoom", 62, Shows(596)},
    {"MovingStatueFound", 64, Shows(600)},
    {"RustyDoorInspected", 65, Shows(601)},
    {"LockedDoor1IterFound", 66, Shows(604)},
    {"InspectMachine", 67, Shows(621)},
    {"StrangeMonitorReport", 68, Shows(174)},
    {"ToyFound", 89, Shows(260)},
    {"BrickMonsterFound", 94, Shows(251)},
    {"FuturThingExplored", 100, Shows(528)},
    // One line per play mode: the D-class line, then the agent's
    {"BoxFound", 43, Shows(563, 242)},
    {"LatexManTalk", 46, Shows(548, 166)},
    {"BFStoneFound", 49, Shows(538, 539)},
    {"LSCrateFound", 50, Shows(540, 541)},
    {"FoudTreeBlock", 51, Shows(542, 543)},
    {"FoundWorm", 53, Shows(567, 28)},
    {"UndamagedPipeFound", 54, Shows(576, 577)},
    {"WardInsideFound", 55, Shows(578, 579)},
    {"DamagedPipeFound", 56, Shows(583, 584)},
    {"LampFound", 58, Shows(573, 574)},
    {"FoundEndDoor", 59, Shows(588, 589)},
    {"CageFoundLaddder", 61, Shows(594, 595)},
    {"AgentRadioFound", 63, Shows(597, 598)},
    {"WolfFoundInWardrobe", 69, Shows(570, 258)},
    {"ShoolTableFound", 70, Shows(592, 593)},
    {"LegsManiqBlock", 86, Shows(516, 515)},
    {"ManTalkReport", 87, Shows(511, 510)},
    {"HandsAndLegsManiq", 88, Shows(507, 508)},
    {"ManicTwoLegsFound", 90, Shows(504, 505)},
    {"BoxManTalk", 91, Shows(564, 32)},
    {"ManiqHeadFound", 92, Shows(501, 502)},
    {"ManiqFound", 93, Shows(489, 490)},
    {"HandCollumnFound", 95, Shows(499, 500)},
    {"EyeManTalk", 96, Shows(566, 134)},
    {"ManiqHandFound", 97, Shows(497, 498)},
    {"TowerFound", 98, Shows(547, 259)},
    {"MaskFound", 99, Shows(479, 390)},
    // Only the agent's own line
    {"RRWheelFound", 71, Shows(kNone, 625)},
    {"BoxKingFound", 72, Shows(kNone, 630)},
    {"BoxKnightFound", 73, Shows(kNone, 631)},
    {"SpaceTrachFound", 74, Shows(kNone, 633)},
    {"BoxFigureFound", 75, Shows(kNone, 635)},
    {"SandFound", 76, Shows(kNone, 637)},
    {"StrangeBoxFound", 77, Shows(kNone, 638)},
    {"BoxesFoundInRoom", 78, Shows(kNone, 175)},
    {"LadderTowerFound", 79, Shows(kNone, 643)},
    // Only the D-class line
    {"GetOutFound", 83, Shows(525, kNone)},
    {"GraweWall", 84, Shows(522, kNone)},
    {"GraveFound", 85, Shows(517, kNone)},
    // Recorded without a line of its own
    {"NoteClostWorldExplored", 101, Shows(kNone)},
};

}  // namespace

void EventHandler::ReflectFindings(TypeBuilder<EventHandler>& t) {
  // Lets a finding be reported by number, without a row in the table. The wrapper drops the bool
  // result, so only the reward or the repeat line follows.
  t.Handler("UniItemFound", std::function<void(EventHandler&, int)>(
                                [](EventHandler& e, int ItemID) { e.UniItemFound(ItemID); }));
  for (const Finding& f : kFindings)
    t.Handler(f.handler, Row([f](EventHandler& e) {
                if (!e.UniItemFound(f.id)) return;
                // A mode that is not D-class takes the agent's line.
                const int line = DClass() ? f.lines.dclass : f.lines.agent;
                // SandFound, for example, has no D-class line, so in that mode nothing is shown
                // after the reward.
                if (line != kNone) Show(line);
              }));
  t.Handler("FoundBlackStone", Row([](EventHandler&) { Show(35); }));

  // The trader's goods: price in field notes, the item, how many, and the most one may hold.
  t.Handler("BuyRadio", Row([](EventHandler&) { Inventory::Store(10, 13, 1, 1); }));
  t.Handler("BuyBeakon", Row([](EventHandler&) { Inventory::Store(5, 28, 1, 5); }));
  t.Handler("BuyCardII", Row([](EventHandler&) { Inventory::Store(50, 23, 1, 1); }));
  t.Handler("BuyCardIII", Row([](EventHandler&) { Inventory::Store(60, 24, 1, 1); }));
  t.Handler("BuyCardIV", Row([](EventHandler&) { Inventory::Store(70, 25, 1, 1); }));
  // Sold eight at a time, the same batch that Exchange takes back.
  t.Handler("BuyBullet", Row([](EventHandler&) { Inventory::Store(5, 39, 8, 10000); }));
  t.Handler("BuyPistolOne", Row([](EventHandler&) { Inventory::Store(60, 1, 1, 1); }));
  t.Handler("BuyPistolTwo", Row([](EventHandler&) { Inventory::Store(100, 2, 1, 1); }));
  t.Handler("BuyWater", Row([](EventHandler&) { Inventory::Store(1, 4, 1, 10); }));
  t.Handler("BuyFoodBunker", Row([](EventHandler&) { Inventory::Store(3, 8, 1, 10); }));

  t.Handler("TraderManBuy", Row([](EventHandler&) {
              if (Item(19) > 0) return Show(180);
              Item(19) = 1;
              GameStat::PlayerMaxHP = 150;
              Show(176);
            }));
  // Offered only while the key is held; a call without it sells nothing.
  t.Handler("SellStoneKey", Row([](EventHandler&) {
              if (!UseOne(18)) return;
              Item(37) += 5;
              Show(285);
            }));
  t.Handler("Exchange", Row([](EventHandler&) {
              // Eight is the smallest amount that passes: 8 leaves 0 and gives two of item 8,
              // while 7 leaves the stock untouched and shows a line instead. The dialog closes in
              // both cases.
              if (Item(39) > 7) {
                Item(39) -= 8;
                Inventory::GiveItem(8, 2);
              } else {
                Show(9, 4);
              }
              CloseDialog();
            }));
  t.Handler("WriteReport", Row([](EventHandler&) {
              CloseDialog();
              // Checked before anything is taken, so a refused report costs neither items nor
              // time. An agent's finding gives five of item 37, so one is not enough; two give
              // ten, which pay for a report and leave four.
              if (Item(37) < 6) return Show(9, 1015);
              Item(37) -= 6;
              // Given before SaveCounters, so that the save takes it in.
              GameStat::GiveCoin(1, 1);
              SaveCounters();  // influence is kept across games: the menu reads it back when it opens
              InGameTime::PassHour(1, 50);
            }));
  t.Handler("ReadNote", Row([](EventHandler&) {
              // Side(4) makes the five items a single reward, however often the note is read.
              if (Side(4) != 0) return;
              Side(4) = 1;
              Item(37) += 5;
            }));
  t.Handler("TakeClip", Row([](EventHandler& e) {
              // Moves the whole store into the inventory and empties it, so a second call adds
              // zero. The save comes after both steps, so it cannot hold the items in both places.
              // BunkerChecks hides slot 13 once Coins(5) is zero.
              Item(39) += Coins(5);
              Coins(5) = 0;
              if (Agent()) e.GameSave();
            }));
}

// Marks a finding and rewards it once. True means that it was new, which the table's handlers need
// to know before they show their own line.
bool EventHandler::UniItemFound(int ItemID) {
  // An id outside the table is refused without a line or a reward.
  if (ItemID < 0 || ItemID >= static_cast<int>(GameStat::ItemStat.size())) return false;
  int& found = GameStat::ItemStat[static_cast<size_t>(ItemID)];
  // Any value but zero counts as found.
  if (found != 0) {
    Show(26);
    return false;
  }
  found = 1;
  // Each mode has its own reward: one of item 27, which the ending counts, or five of item 37,
  // which WriteReport spends.
  if (DClass()) Inventory::GiveItem(27, 1);
  if (Agent()) Inventory::GiveItem(37, 5);
  return true;
}
