// How runs begin and end: the "Men" menu entries and upgrades, the endings and pay-out, travel between
// and within levels, terminals, saving and small services.
#include "engine/core/GameObject.h"
#include "engine/platform/Files.h"
#include "game/core/InGameTime.h"
#include "game/core/MessageNames.h"
#include "game/story/EventHandler.h"
#include "game/story/Slides.h"
#include "game/story/StorySteps.h"

using namespace engine;
using namespace Story;

void EventHandler::ReflectRuns(TypeBuilder<EventHandler>& t) {
  t.Handler("CheckAgent", Row([](EventHandler& e) {
              if (!e.MenuEntry(1)) Show(190);
            }));
  t.Handler("CheckRoom", Row([](EventHandler& e) {
              if (!e.MenuEntry(2)) Show(191);
            }));
  t.Handler("CheckBeacon", Row([](EventHandler& e) {
              if (!e.MenuEntry(3)) Show(192);
            }));
  t.Handler("CheckAllBeacon", Row([](EventHandler& e) {
              if (!e.MenuEntry(4)) Show(193);
            }));
  t.Handler("CheckRadioMonster", Row([](EventHandler& e) {
              if (!e.MenuEntry(5)) Show(663);
            }));
  t.Handler("CheckEnding", Row([](EventHandler& e) {
              if (!e.MenuEntry(6)) Show(91);
            }));
  t.Handler("SetFirstScanner", &EventHandler::SetFirstScanner);
  t.Handler("DClassUpgrade", &EventHandler::DClassUpgrade);
  t.Handler("QuestEnding", &EventHandler::QuestEnding);
  t.Handler("EndGameD", &EventHandler::EndGameD);
  t.Handler("EndDoorForest", &EventHandler::EndDoorForest);
  t.Handler("DoorInWardobe", &EventHandler::DoorInWardobe);
  t.Handler("AgentEnding", &EventHandler::AgentEnding);
  t.Handler("GoodEndingAgent", Row([](EventHandler&) { ReturnToMenu(); }));
  t.Handler("EndOfGame", &EventHandler::EndOfGame);
  t.Handler("DClassEnd", &EventHandler::DClassEnd);
  t.Handler("ManDead", Row([](EventHandler&) { GameStat::TakeCoin(1, 6); }));
  t.Handler("ContinueGame", &EventHandler::ContinueGame);
  t.Handler("LeaveForest", Row([](EventHandler&) { LoadAt("Bunker", 12); }));
  t.Handler("GoToTower", Row([](EventHandler&) { LoadAt("Abandoned", 1); }));
  t.Handler("GoInsideWardrobe", Row([](EventHandler&) { LoadAt("Bunker_combat", 4); }));
  t.Handler("GoToAbandoned", Row([](EventHandler& e) { e.GoToSlot(12); }));
  t.Handler("GoToBace", Row([](EventHandler& e) { e.GoToSlot(18); }));
  t.Handler("WeaponTerminal", &EventHandler::WeaponTerminal);
  t.Handler("MainScreen", &EventHandler::MainScreen);
  t.Handler("BWorldDoor", &EventHandler::BWorldDoor);
  t.Handler("GetAid", &EventHandler::GetAid);
  t.Handler("GameSave", &EventHandler::GameSave);
  t.Handler("PosterCheck", &EventHandler::PosterCheck);
  t.Handler("PassHour", &EventHandler::PassHour);
  // A level may have no player bound, so the pointer is tested before the message is sent.
  t.Handler("FlareOnOff", Row([](EventHandler&) {
              if (TarnelCore::Player) TarnelCore::Player->SendMessage(Msg::LightOnOff, {}, true);
            }));
  t.Handler("Report", &EventHandler::Report);
}

// A menu entry opens once the progress rank reaches it; the frame of "Men" then charges for it. False
// while the rank is not there yet. The entry's rank becomes the sub-state, so the one page every entry
// opens shows only that entry's rows.
bool EventHandler::MenuEntry(int NeedsRank) {
  // Nothing is written before this test, so a refused entry leaves both menu states as they were
  // and the caller can simply show its line.
  if (Rank() < NeedsRank) return false;
  GameStat::MenState = MenuState::ChargeEntry;
  GameStat::SubMenState = NeedsRank;
  return true;
}

void EventHandler::SetFirstScanner() {
  if (!GameStat::InflSpend(5)) return Show(9, 38);
  ++Coins(2);
  SaveCounters();
}

// Coins(4) is a flag set to 1, not a count as in SetFirstScanner, and a refusal here is silent.
void EventHandler::DClassUpgrade() {
  if (!GameStat::InflSpend(5)) return;
  Coins(4) = 1;
  SaveCounters();
}

// Side(0) is written before the load, so the value is in place when the Ending level starts. It is
// 6 here, 7 in EndGameD and 44 from the two D-class doors.
void EventHandler::QuestEnding() {
  Side(0) = 6;
  LoadAt("Ending", 0);
}

void EventHandler::EndGameD() {
  Side(0) = 7;
  LoadAt("Ending", 0);
}

// The D-class leaves the game here; other roles go back to the bunker. Side(9) picks the exit: 0
// or 1 gives exit 7, while 2 gives exit 10 and moves on to 3. From 3 upwards the exit stays 10 and
// the value is kept. AgentEnding needs that 3 for its slide 5.
void EventHandler::EndDoorForest() {
  if (DClass()) {
    Side(0) = 44;
    return LoadAt("Ending", 0);
  }
  if (Side(9) < 2) return LoadAt("Bunker", 7);
  LoadAt("Bunker", 10);
  if (Side(9) == 2) Side(9) = 3;
}

void EventHandler::DoorInWardobe() {
  if (Agent()) return LoadAt("Bunker", 5);
  if (Side(15) != 3) return Show(241);
  Side(0) = 44;
  LoadAt("Ending", 0);
}

// The agent's own ending: its slides tell which side threads were finished.
void EventHandler::AgentEnding() {
  GameObject* holder = Slot(49);
  Slides* show = holder ? holder->GetComponent<Slides>() : nullptr;
  // An index past the end of Sprites gives null here, so a short sprite list does not read outside
  // the vector.
  auto sprite = [this](int i) { return i < static_cast<int>(Sprites.size()) ? Sprites[i] : nullptr; };
  // A rank of 5 becomes 6, the rank CheckEnding asks for, and is saved at once, before the slides
  // are needed. Rank 4 or lower is left alone, and so is the text of slide 0.
  if (Rank() > 4) {
    Rank() = 6;
    SaveCounters();
    if (show) show->SetText(0, 657);
  }
  // Without the show in the level only the rank changes.
  if (!show) return;
  // The four tests are independent, so any mix of slides can be filled in. The values come from
  // other handlers: BoxKnifeCheck puts Side(20) at 10, AbandonedQuest7 lifts Side(11) to 5.
  // Side(0) must be exactly 103, not merely reach it.
  if (Side(20) > 9) show->SetText(2, 659), show->SetSprite(2, sprite(0));
  if (Side(11) > 4) show->SetText(3, 661), show->SetSprite(3, sprite(1));
  if (Side(0) == 103) show->SetText(4, 668), show->SetSprite(4, sprite(2));
  if (Side(9) > 2) show->SetText(5, 673), show->SetSprite(5, sprite(3));
  // The show starts only after its texts and pictures are set.
  show->StartSlides();
}

void EventHandler::EndOfGame() {
  const std::string save = GameStat::LocalFiles + "/SaveGame0.lss";
  if (Files::FileExists(save)) Files::DeleteFile(save);
  ReturnToMenu();
}

// The points are moved, not copied: with 30 in Coins(1) and 12 to give, the total becomes 42 and
// GiveInfPoints 0, so they cannot be paid twice. The counters are saved before the menu is loaded.
void EventHandler::DClassEnd() {
  Coins(1) += GiveInfPoints;
  GiveInfPoints = 0;
  Coins(5) += Item(39);
  Item(27) = 0;
  SaveCounters();
  ReturnToMenu();
}

void EventHandler::ContinueGame() {
  GameStat::LoadGame();
  // Set after the load, so the state is Playing whatever the load left there.
  GameStat::MenState = MenuState::Playing;
}

// A role that is neither agent nor D-class gets no answer. MainScreen and BWorldDoor work the same
// way.
void EventHandler::WeaponTerminal() {
  if (Agent()) return OpenDialog(11);
  if (DClass()) Show(178);
}

void EventHandler::MainScreen() {
  if (Agent()) return OpenDialog(8);
  if (DClass()) Show(178);
}

void EventHandler::BWorldDoor() {
  if (DClass()) return OpenDialog(5);
  if (Agent()) OpenDialog(4);
}

void EventHandler::GetAid() {
  if (DClass()) return Show(131);
  if (!Agent()) return;
  CloseDialog();
  Side(14) = 1;
  GameSave();
}

void EventHandler::GameSave() {
  GameStat::SaveGame();
  CheckProgress();
}

void EventHandler::PosterCheck() {
  GameSave();
  CloseDialog();
}

void EventHandler::PassHour() {
  InGameTime::PassHour(1, 50);
  CloseDialog();
}
