// The D-class mission (side quest 15) and the side threads of the levels: keys and the blue forest, the
// toaster and box threads around the table of talking objects, the cup, the hobo, the figure, the
// computer room and the calls.
#include "engine/core/GameObject.h"
#include "game/core/InGameTime.h"
#include "game/core/Inventory.h"
#include "game/environment/Sounds.h"
#include "game/story/EventHandler.h"
#include "game/story/StorySteps.h"

using namespace engine;
using namespace Story;

namespace {

// Takes null, so the result of Slot can be passed straight in.
void SetActive(GameObject* go, bool on) {
  if (go) go->SetActive(on);
}

// The line of the one value of side quest 7 (0 to 3) that holds; any other value shows nothing.
void ShowBy7(int At0, int At1, int At2, int At3) {
  const int lines[] = {At0, At1, At2, At3};
  if (Side(7) >= 0 && Side(7) <= 3) Show(lines[Side(7)]);
}

// A hit the ghosts and the hobo take from the player, never the last of the hit points.
void TakeFiveHP() {
  // With 6 points the player is left with 1; with 5 or fewer nothing is taken.
  if (GameStat::PlayerHP > 5) GameStat::PlayerHP -= 5;
}

}  // namespace

// The handlers of a thread pass progress to each other through numbered Side and Item entries, so
// one row's write is often another row's test. For the mission, Side(15) holds the stage, and 3
// means finished. Check who reads a number before changing what a row stores in it.
void EventHandler::ReflectThreads(TypeBuilder<EventHandler>& t) {
  // D-class mission
  t.Handler("DClassMission", &EventHandler::DClassMission);
  t.Handler("StartDMission", &EventHandler::StartDMission);
  t.Handler("StartDMissionAndMove", Row([](EventHandler& e) {
              // The move comes first; StartDMission then closes the dialog and sets Item(21) if it
              // is still 0.
              e.GoToSlot(10);
              e.StartDMission();
            }));
  t.Handler("MCompl", &EventHandler::MCompl);
  // Report sends this message on each D-class request made deep enough in the ladder region, so it
  // has to be harmless when repeated. Once Side(15) is 3 nothing more happens.
  t.Handler("DMissionComplete", Row([](EventHandler& e) {
              if (Side(15) != 3) e.MCompl();
            }));
  // Works only at stage 30. MCompl moves the stage to 3, so a second message stops at the test and
  // the sound and dialog do not repeat. Side(0) gets the same 44 the D-class doors write before
  // the Ending level.
  t.Handler("DMissionDarkW", Row([](EventHandler& e) {
              if (Side(15) != 30) return;
              e.MCompl();
              Sounds::PlaySound("Radio");
              e.OpenDialog(6);
              Side(0) = 44;
            }));
  t.Handler("KoffinFound", Row([](EventHandler& e) {
              if (Agent()) return Show(133);
              if (Side(15) != 35) return Show(132);
              e.MCompl();
              GameStat::CamEffect = 1;
            }));
  t.Handler("FoundLeakedTube", Row([](EventHandler& e) {
              if (Agent()) return Show(27);
              // At stage 25 this only starts the talk; the stage itself is closed by
              // CollectWaterTube.
              if (Side(15) == 25) return e.TalkTo(2);
              Show(1016);
            }));
  t.Handler("CollectWaterTube", Row([](EventHandler&) {
              Show(130);
              GameStat::PlayerHP -= 1;
              Side(15) = 3;
            }));
  t.Handler("ManTalkStart", Row([](EventHandler& e) {
              if (Agent()) return Show(212);
              e.OpenDialog(7);
            }));
  t.Handler("ManTalkNext", Row([](EventHandler&) {
              Show(220);
              Side(15) = 3;
            }));
  t.Handler("EndDClassMission", Row([](EventHandler&) {
              if (Side(15) == 40) return Show(236);
              Side(15) = 3;
              LoadAt("Ending", 0);
            }));
  t.Handler("BWorldDoorD", Row([](EventHandler& e) {
              if (Side(15) < 2) {
                Side(15) = 2;
                Sounds::PlaySound("Wolf_howling");
                CloseDialog();
                return Show(239);
              }
              e.MCompl();
              Sounds::PlaySound("Wolf");
              CloseDialog();
            }));
  t.Handler("HitBDoor", Row([](EventHandler& e) {
              Show(239);
              SetActive(e.Slot(11), true);
            }));

  // Keys and the blue forest
  t.Handler("ShowKey", Row([](EventHandler&) {
              Show(17);
              // Item(34) is the key carried and Side(8) the memory of having found it. FirstTime
              // keeps a repeated message from changing either one once it is set.
              FirstTime(Item(34), 1);
              FirstTime(Side(8), 1);
            }));
  t.Handler("ReadKey", Row([](EventHandler&) { Show(Side(8) == 0 ? 261 : 262); }));
  t.Handler("BlueForestDoor", Row([](EventHandler& e) {
              if (Side(8) <= 0) return Show(18);
              e.OpenDialog(22);
            }));
  t.Handler("EnterBlueForest", Row([](EventHandler&) {
              // Only the carried key is cleared. Side(8) stays set, and since BlueForestDoor tests
              // that, the door still opens on a later visit.
              Item(34) = 0;
              LoadAt("Forest", 1);
            }));
  t.Handler("CheckBlueKey", Row([](EventHandler&) {
              GameStat::InvState = 0;
              Show(240);
            }));
  t.Handler("ShowKeySec", Row([](EventHandler&) {
              Show(238);
              // Moves only from 1 to 2, so a thread that has already reached 3 is not set back.
              if (Side(9) == 1) Side(9) = 2;
            }));
  t.Handler("GoToKeyPlace", Row([](EventHandler& e) { e.GoToSlot(Side(9) < 2 ? 9 : 25); }));
  // The agreement in the forest lets half a day go by, quickly, on the clock itself: adding to the hour
  // alone would be undone by the clock's next frame.
  t.Handler("ForestAnonAgree", Row([](EventHandler&) {
              Show(162);
              InGameTime::PassHour(12, 600);
            }));

  // Toaster and box threads
  t.Handler("MugName", Row([](EventHandler&) { ShowBy7(189, 204, 207, 208); }));
  t.Handler("MugNameP", Row([](EventHandler&) { ShowBy7(189, 201, 200, 199); }));
  t.Handler("MugTakeN", Row([](EventHandler&) { ShowBy7(183, 188, 183, 71); }));
  t.Handler("MugTakeG", Row([](EventHandler&) {
              ShowBy7(183, 185, 183, 71);
              // Starts the cup thread, but only from 0: a cup already put back, with Side(13) at
              // 2, stays that way.
              if (Side(7) == 1) FirstTime(Side(13), 1);
            }));
  t.Handler("PlateWithBread", Row([](EventHandler&) { ShowBy7(195, 196, 197, 198); }));
  t.Handler("BoxR", Row([](EventHandler&) { ShowBy7(227, 225, 210, 222); }));
  t.Handler("BoxQ", Row([](EventHandler&) {
              if (Side(7) == 0) return Show(217);
              if (Side(7) == 1) return Show(215);
              if (Side(7) == 2) return Show(210);
              if (Side(7) != 3) return;
              if (Side(20) <= 0) return Show(214);
              Show(211);
              Raise(Side(20), 3);
            }));
  t.Handler("TosterQ", Row([](EventHandler&) {
              switch (Side(7)) {
                case 0:
                  return Show(Side(20) == 0 ? 253 : 252);
                case 1:
                  return Show(250);
                case 2:
                  if (Side(20) == 0) Show(249);
                  return;
                case 3:
                  if (Side(20) != 1) return Show(248);
                  Side(20) = 2;
                  return Show(247);
              }
            }));
  t.Handler("EyeTalkSet", Row([](EventHandler& e) {
              // The value is stored before the talk starts, so whatever answers already sees the
              // new stage. TosterSetThree keeps the same order.
              Side(7) = 1;
              e.TalkTo(34);
            }));
  t.Handler("KeyUsed", Row([](EventHandler&) { Side(7) = 2; }));
  t.Handler("TosterSetThree", Row([](EventHandler& e) {
              Side(7) = 3;
              e.TalkTo(24);
            }));
  t.Handler("ToastA", Row([](EventHandler&) { Show(216); }));
  t.Handler("ToastB", Row([](EventHandler&) { Show(228); }));
  t.Handler("BoxKing", Row([](EventHandler& e) {
              if (Side(20) < 3) {
                e.TalkTo(27);
                return Raise(Side(20), 1);
              }
              Show(135);
              Raise(Side(20), 4);
            }));
  t.Handler("BoxKnight", Row([](EventHandler& e) {
              // The knight talks only while Side(20) is 3 to 9, after BoxQ and before the knife
              // has been given.
              if (Side(20) < 3) return Show(137);
              if (Side(20) >= 10) return Show(140);
              e.TalkTo(42);
            }));
  t.Handler("BoxKnifeCheck", Row([](EventHandler&) {
              // UseOne both tests and takes item 14, so it must run just once. Without the item
              // nothing else changes. Setting WeaponInUse to 0 also hides the button rows whose
              // condition is AnyWeapon.
              if (!UseOne(14)) return Show(57);
              Side(20) = 10;
              GameStat::WeaponInUse = 0;
            }));
  t.Handler("EatingStone", Row([](EventHandler& e) {
              e.TalkTo(8);
              GameStat::DamagePlayer(10, 0);
            }));

  // Cup
  t.Handler("StartCup", Row([](EventHandler& e) { e.OpenDialog(Side(13) < 2 ? 21 : 19); }));
  t.Handler("GetCup", Row([](EventHandler& e) {
              // Side(13) runs 0, 1, 2: at 0 there is no cup to get, MugTakeG makes it 1 and PutCup
              // makes it 2, which turns the StartCup dialog from 21 to 19.
              if (Side(13) == 0) return Show(232);
              e.OpenDialog(23);
            }));
  t.Handler("PutCup", Row([](EventHandler&) {
              Side(13) = 2;
              Show(231);
            }));

  // Hobo
  t.Handler("HoboGivesKey", Row([](EventHandler&) {
              TakeFiveHP();
              if (Item(33) > 0) return Show(187);
              Item(33) = 1;
              Show(181);
            }));
  t.Handler("SetGhostRadio", Row([](EventHandler&) {
              FirstTime(Side(26), 1);
              Show(233);
              TakeFiveHP();
            }));
  // Raise here and FirstTime in SetGhostRadio mean Side(26) can only go up, whichever message
  // comes again.
  t.Handler("NextHoboQuest", Row([](EventHandler&) { Raise(Side(26), 2); }));

  // Figure
  t.Handler("TakeFigure", Row([](EventHandler&) {
              // Side(27) and Item(9) change together: 1 and 1 while the figure is carried, 2 and 0
              // once it is placed. AbandonedHouseTable looks only at Side(27), so a change to one
              // needs the other.
              Side(27) = 1;
              Item(9) = 1;
              CloseDialog();
            }));
  t.Handler("SetStrangeStatue", Row([](EventHandler&) {
              Side(27) = 2;
              Item(9) = 0;
              CloseDialog();
            }));
  t.Handler("AbandonedHouseTable", Row([](EventHandler& e) {
              if (Side(27) == 0) return Show(151);
              if (Side(27) == 1) return e.OpenDialog(3);
              if (Side(27) > 1) Show(158);
            }));

  // Computer room
  t.Handler("CompRoom", Row([](EventHandler& e) {
              // At 0 the room is not switched yet and only dialog 43 opens. Later visits swap slot
              // 44 for slot 45 before opening dialog 46.
              if (Side(28) == 0) return e.OpenDialog(43);
              SetActive(e.Slot(44), false);
              SetActive(e.Slot(45), true);
              e.OpenDialog(46);
            }));
  t.Handler("CompRoomEnd", Row([](EventHandler& e) {
              e.OpenDialog(46);
              // Counts 0, 1, 2 and then stops. CarpetSmall waits for the 2.
              if (Side(28) <= 1) ++Side(28);
            }));
  // The whole "or" is the condition of the choice. Dialog 48 therefore needs both Side(28) at 2 or
  // more and no Item(17); after TakeDirtyKey it is 47 again.
  t.Handler("CarpetSmall",
            Row([](EventHandler& e) { e.OpenDialog(Side(28) < 2 || Item(17) > 0 ? 47 : 48); }));
  t.Handler("TakeDirtyKey", Row([](EventHandler&) {
              Item(17) = 1;
              CloseDialog();
            }));

  // The calls
  t.Handler("CallTrush", Row([](EventHandler&) {
              if (Side(11) <= 0) {
                Side(11) = 1;
                Show(55);
              }
              CloseDialog();
            }));
  t.Handler("TakeL", Row([](EventHandler&) {
              Raise(Side(11), 4);
              Show(254);
            }));
  t.Handler("AbandonedQuest7", Row([](EventHandler&) {
              Show(31);
              Raise(Side(11), 5);
            }));
  t.Handler("CallTower", Row([](EventHandler&) {
              if (Side(16) <= 0) {
                Side(16) = 1;
                Show(55);
              }
              CloseDialog();
            }));
}

void EventHandler::DClassMission() {
  // Pairs of mission stage and dialog slot, matched exactly: stage 20 opens slot 2, while stage 21
  // would open none. The stages must stay distinct, or several dialogs would be opened in one
  // call.
  static const std::pair<int, int> kBriefings[] = {{1, 0},  {10, 1}, {20, 2}, {25, 3},
                                                   {30, 4}, {35, 5}, {40, 6}};
  for (const auto& [stage, dialog] : kBriefings)
    if (Side(15) == stage) OpenDialog(dialog);
  // The radio is handed over with the briefing; the message line says so and names the inventory's key.
  if (Item(13) == 0) TarnelAssets::Inventory::GiveItem(13, 1);
}

void EventHandler::StartDMission() {
  CloseDialog();
  FirstTime(Item(21), 1);
}

void EventHandler::MCompl() {
  if (Side(15) == 3) return;
  Side(15) = 3;
  Show(235);
}
