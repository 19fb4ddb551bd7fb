// The agent's main quest, the agent dialogs and the plain dialog openers.
#include "game/story/EventHandler.h"
#include "game/story/StorySteps.h"

using namespace engine;
using namespace Story;

void EventHandler::ReflectAgent(TypeBuilder<EventHandler>& t) {
  t.Handler("AgentTalk", &EventHandler::AgentTalk);
  t.Handler("FirstAgentDialog", &EventHandler::FirstAgentDialog);
  t.Handler("FirstAgentDialogEnd", &EventHandler::FirstAgentDialogEnd);
  t.Handler("MainQuest_1", &EventHandler::MainQuest_1);
  t.Handler("SecondAgentDialogEnd", Row([](EventHandler&) { Raise(Main(3), 3); }));
  t.Handler("ReadEndNote", &EventHandler::ReadEndNote);
  t.Handler("MainQuest_2", &EventHandler::MainQuest_2);
  t.Handler("MainQuest_3", &EventHandler::MainQuest_3);
  t.Handler("ExitFound", &EventHandler::ExitFound);
  t.Handler("RadioMonsterFound", &EventHandler::RadioMonsterFound);
  // Side(0) is 103 once WormMan or PriestBWorld has set it, and that picks dialog 14.
  t.Handler("AgentBTalk", Row([](EventHandler& e) { e.OpenDialog(Side(0) == 103 ? 14 : 26); }));
  t.Handler("StreetAgentTalk", Row([](EventHandler& e) { e.OpenDialog(GameStat::Day != 0 ? 51 : 50); }));
  t.Handler("StreetAgentTalkAlt", Row([](EventHandler& e) { e.OpenDialog(52); }));
  t.Handler("NotFromHere", Row([](EventHandler&) { FirstTime(Main(1), 1); }));
  t.Handler("NoteFound", Row([](EventHandler&) {
              // Counts only while this dialog is the open one and Main(1) is exactly 1, so a
              // repeat changes nothing.
              if (GameStat::ConvState == 676583 && Main(1) == 1) Main(1) = 2;
            }));
  t.Handler("EndingLever", Row([](EventHandler&) { Main(0) = 100; }));
  t.Handler("WanderingMan", Row([](EventHandler& e) { e.OpenDialog(1); }));
  t.Handler("ManInAbandoned", Row([](EventHandler& e) { e.OpenDialog(0); }));
  t.Handler("ForestAnon", Row([](EventHandler& e) { e.OpenDialog(10); }));
  t.Handler("PriestTalk", Row([](EventHandler& e) { e.OpenDialog(15); }));
  t.Handler("WormTalk", Row([](EventHandler& e) { e.OpenDialog(16); }));
  t.Handler("TraderManTalk", Row([](EventHandler& e) { e.OpenDialog(13); }));
  t.Handler("KeyFound", Row([](EventHandler& e) { e.TalkTo(6); }));
  t.Handler("EyeTalk", Row([](EventHandler& e) { e.TalkTo(33); }));
  t.Handler("TosterTalk", Row([](EventHandler& e) { e.TalkTo(28); }));
  t.Handler("EatStone", Row([](EventHandler& e) { e.TalkTo(7); }));
}

void EventHandler::AgentTalk() {
  if (Realm() != 0) return Show(152);
  TalkTo(29);
  if (Main(3) == 1) Show(142);
  if (Main(3) == 3 || Main(3) == 5) Show(144);
  if (Main(3) == 7) Show(148);
}

void EventHandler::FirstAgentDialog() {
  // Values 0 and 1 open a dialog, 2 and 3 close it and show a line; other values leave the dialog
  // as it is.
  switch (Side(7)) {
    case 0:
      return OpenDialog(30);
    case 1:
      return OpenDialog(31);
    case 2:
      CloseDialog();
      return Show(154);
    case 3:
      CloseDialog();
      return Show(156);
  }
}

void EventHandler::FirstAgentDialogEnd() {
  OpenDialog(32);
  FirstTime(Main(3), 1);
}

void EventHandler::MainQuest_1() {
  // Keeps a late call from setting a further advanced quest back to stage 2.
  if (Main(3) > 1) return;
  Show(244);
  Main(3) = 2;
}

void EventHandler::ReadEndNote() {
  Show(1018);
  // The note can be read again, but the seven coins come once: the first reading sets stage 4,
  // which stops here next time.
  if (Main(3) >= 4) return;
  Main(3) = 4;
  Coins(0) += 7;
}

void EventHandler::MainQuest_2() {
  if (Main(3) > 5) return;
  Show(243);
  Main(3) = 6;
}

// Stage 7 matters beyond this dialog: EndingChecks shows the agent's result from it and ExitFound
// waits for it.
void EventHandler::MainQuest_3() {
  FirstTime(Main(7), 1);
  Raise(Main(3), 7);
  OpenDialog(35);
}

void EventHandler::ExitFound() {
  // An exact match, so the exit counts neither before stage 7 nor a second time at stage 8.
  if (Main(3) != 7) return;
  Main(3) = 8;
  Show(246);
}

void EventHandler::RadioMonsterFound() {
  CloseDialog();
  // Set from whatever stage the quest is in; CheckProgress needs 10 here for rank 5.
  Main(3) = 10;
  Show(662);
}
