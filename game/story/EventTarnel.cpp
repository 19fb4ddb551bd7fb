/*
 * Applies a scene event's records to the quest tables in GameStat and to the objects they name.
 * CallEvent first settles the draw that RandomMode asks for and keeps it in RandomChoise, then
 * walks AllEvents and hands ProcessEvent either each record or just the drawn one, depending on
 * EventMode. Records run in list order, so a later one works on the quest values an earlier one
 * has written.
 */
#include "game/story/EventTarnel.h"

#include <array>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/core/GameStat.h"
#include "game/core/TarnelCore.h"
#include "game/story/ReplyAndAnswers.h"

using namespace engine;

void AllE::Reflect(TypeBuilder<AllE>& t) {
  RegisterEnum<EventT>("EventT", {{"IncreaseValueTo", EventT::IncreaseValueTo},
                                  {"CallObject", EventT::CallObject},
                                  {"SetValueAndCallObject", EventT::SetValueAndCallObject},
                                  {"MovePlayerTo", EventT::MovePlayerTo}});
  RegisterEnum<AffV>("AffV", {{"MainQuest", AffV::MainQuest}, {"SideQuest", AffV::SideQuest}});
  t.Field("EventType", &AllE::EventType);
  t.Field("AffectedValue", &AllE::AffectedValue);
  t.Field("ValueInstance", &AllE::ValueInstance);
  t.Field("ValueItself", &AllE::ValueItself);
  t.Field("ObjectToCall", &AllE::ObjectToCall);
  t.Field("MessToCall", &AllE::MessToCall).flags = kFieldHandlerName;
}
TARNEL_IMPLEMENT(AllE, "AllE")

void EventTarnel::Reflect(TypeBuilder<EventTarnel>& t) {
  RegisterEnum<RunE>("RunE", {{"All", RunE::All}, {"OneRandom", RunE::OneRandom}});
  RegisterEnum<RndE>("RndE", {{"Always", RndE::Always},
                              {"OnsePerInGameHour", RndE::OnsePerInGameHour},
                              {"OnsePerGame", RndE::OnsePerGame}});
  t.Field("AllEvents", &EventTarnel::AllEvents);
  t.Field("EventMode", &EventTarnel::EventMode);
  t.Field("RandomMode", &EventTarnel::RandomMode);
  t.Field("RandomChoise", &EventTarnel::RandomChoise);
  t.Field("FirstTime", &EventTarnel::FirstTime);
  t.Handler("CallEvent", &EventTarnel::CallEvent);
  t.Handler("ProcessEvent", &EventTarnel::ProcessEvent);
}
TARNEL_IMPLEMENT(EventTarnel, "EventTarnel")

namespace {

// Quest indices come from scene data; one past the table changes nothing.
int* Quest(std::array<int, 30>& table, int index) {
  // Null stands for an index outside 0 to 29, so callers test the pointer before they read or
  // write through it.
  return index >= 0 && index < static_cast<int>(table.size()) ? &table[static_cast<size_t>(index)] : nullptr;
}

}  // namespace

void EventTarnel::Start() {
  // A once-per-game choice holds for one visit of the level.
  FirstTime = false;
}

void EventTarnel::CallEvent() {
  switch (RandomMode) {
    case RndE::Always:
      // The seed is the frame number, so two calls in the same frame draw the same index from
      // lists of equal length.
      Random::InitState(Time::Current().frameCount);
      RandChoise();
      break;
    case RndE::OnsePerInGameHour:
      // The same hour of the same day draws the same record.
      Random::InitState(static_cast<int>(GameStat::CurSeconds / 3600) * (GameStat::Day + 1));
      // With CurSeconds at 7300 and Day at 1 the seed is 2 * 2 = 4, and it stays 4 until
      // CurSeconds reaches 10800.
      RandChoise();
      break;
    case RndE::OnsePerGame:
      Random::InitState(Time::Current().frameCount);
      // Once FirstTime is set, RandomChoise keeps its value, so later calls run the same record
      // again instead of drawing another.
      if (!FirstTime) {
        RandChoise();
        FirstTime = true;
      }
      break;
  }
  // The draw is made in both event modes, but it matters only for OneRandom. With an empty list
  // the loop has no passes, so whatever was drawn goes unused.
  for (int ID = 0; ID < static_cast<int>(AllEvents.size()); ++ID)
    if (EventMode == RunE::All || ID == RandomChoise) ProcessEvent(ID);
}

void EventTarnel::RandChoise() {
  RandomChoise = Random::Range(0, static_cast<int>(AllEvents.size()));
}

void EventTarnel::ProcessEvent(int ID) {
  // The method is also registered as a handler, so it checks the index itself and does not rely on
  // the loop in CallEvent.
  if (ID < 0 || ID >= static_cast<int>(AllEvents.size())) return;
  AllE& e = AllEvents[static_cast<size_t>(ID)];
  GameObject* target = e.ObjectToCall.get();
  if (e.EventType == EventT::MovePlayerTo && target) TarnelCore::MovePlayer(target);
  if (e.EventType == EventT::IncreaseValueTo && e.AffectedValue == AffV::MainQuest) {
    int* q = Quest(GameStat::mainQuest, e.ValueInstance);
    // Progress is only raised: a quest at 5 stays at 5 when the record says 3 and moves to 7 when
    // it says 7, so running a record again cannot set the story back.
    if (q && *q < e.ValueItself) {
      Debug::Log("Main Quest # " + std::to_string(e.ValueInstance) + " set to " +
                 std::to_string(e.ValueItself));
      *q = e.ValueItself;
    }
  }
  if (e.EventType == EventT::CallObject && target) {
    // A dialog on the target takes precedence: it is opened directly and MessToCall is not sent.
    if (auto* dialog = target->GetComponent<ReplyAndAnswers>())
      dialog->Talk();
    else
      target->SendMessage(e.MessToCall, {}, true);
  }
  if (e.EventType == EventT::SetValueAndCallObject) {
    if (target) target->SendMessage(e.MessToCall, {}, true);
    if (e.AffectedValue == AffV::SideQuest)
      if (int* q = Quest(GameStat::sideQuest, e.ValueInstance)) {
        // A plain set, which can also lower the value, unlike the main quest branch. It is done
        // even when the record has no target.
        Debug::Log("Side Quest # " + std::to_string(e.ValueInstance) + " set to " +
                   std::to_string(e.ValueItself));
        *q = e.ValueItself;
      }
  }
}
