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
  t.Handler("SecondAgentDialogEnd", &EventHandler::SecondAgentDialogEnd);
  t.Handler("ReadEndNote", &EventHandler::ReadEndNote);
  t.Handler("MainQuest_2", &EventHandler::MainQuest_2);
  t.Handler("MainQuest_3", &EventHandler::MainQuest_3);
  t.Handler("ExitFound", &EventHandler::ExitFound);
  t.Handler("RadioMonsterFound", &EventHandler::RadioMonsterFound);
  t.Handler("AgentBTalk", &EventHandler::AgentBTalk);
  t.Handler("StreetAgentTalk", &EventHandler::StreetAgentTalk);
  t.Handler("StreetAgentTalkAlt", &EventHandler::StreetAgentTalkAlt);
  t.Handler("NotFromHere", &EventHandler::NotFromHere);
  t.Handler("NoteFound", &EventHandler::NoteFound);
  t.Handler("EndingLever", &EventHandler::EndingLever);
  t.Handler("WanderingMan", &EventHandler::WanderingMan);
  t.Handler("ManInAbandoned", &EventHandler::ManInAbandoned);
  t.Handler("ForestAnon", &EventHandler::ForestAnon);
  t.Handler("PriestTalk", &EventHandler::PriestTalk);
  t.Handler("WormTalk", &EventHandler::WormTalk);
  t.Handler("TraderManTalk", &EventHandler::TraderManTalk);
  t.Handler("KeyFound", &EventHandler::KeyFound);
  t.Handler("EyeTalk", &EventHandler::EyeTalk);
  t.Handler("TosterTalk", &EventHandler::TosterTalk);
  t.Handler("EatStone", &EventHandler::EatStone);
}

void EventHandler::AgentTalk() {
  if (Realm() != 0) return Show(152);
  TalkTo(29);
  if (Main(3) == 1) Show(142);
  if (Main(3) == 3 || Main(3) == 5) Show(144);
  if (Main(3) == 7) Show(148);
}

void EventHandler::FirstAgentDialog() {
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
  if (Main(3) > 1) return;
  Show(244);
  Main(3) = 2;
}

void EventHandler::SecondAgentDialogEnd() {
  Raise(Main(3), 3);
}

void EventHandler::ReadEndNote() {
  Show(1018);
  if (Main(3) >= 4) return;
  Main(3) = 4;
  Coins(0) += 7;
}

void EventHandler::MainQuest_2() {
  if (Main(3) > 5) return;
  Show(243);
  Main(3) = 6;
}

void EventHandler::MainQuest_3() {
  FirstTime(Main(7), 1);
  Raise(Main(3), 7);
  OpenDialog(35);
}

void EventHandler::ExitFound() {
  if (Main(3) != 7) return;
  Main(3) = 8;
  Show(246);
}

void EventHandler::RadioMonsterFound() {
  CloseDialog();
  Main(3) = 10;
  Show(662);
}

void EventHandler::AgentBTalk() {
  OpenDialog(Side(0) == 103 ? 14 : 26);
}
void EventHandler::StreetAgentTalk() {
  OpenDialog(GameStat::Day != 0 ? 51 : 50);
}
void EventHandler::StreetAgentTalkAlt() {
  OpenDialog(52);
}
void EventHandler::NotFromHere() {
  FirstTime(Main(1), 1);
}

void EventHandler::NoteFound() {
  if (GameStat::ConvState == 676583 && Main(1) == 1) Main(1) = 2;
}

void EventHandler::EndingLever() {
  Main(0) = 100;
}

void EventHandler::WanderingMan() {
  OpenDialog(1);
}
void EventHandler::ManInAbandoned() {
  OpenDialog(0);
}
void EventHandler::ForestAnon() {
  OpenDialog(10);
}
void EventHandler::PriestTalk() {
  OpenDialog(15);
}
void EventHandler::WormTalk() {
  OpenDialog(16);
}
void EventHandler::TraderManTalk() {
  OpenDialog(13);
}
void EventHandler::KeyFound() {
  TalkTo(6);
}
void EventHandler::EyeTalk() {
  TalkTo(33);
}
void EventHandler::TosterTalk() {
  TalkTo(28);
}
void EventHandler::EatStone() {
  TalkTo(7);
}
