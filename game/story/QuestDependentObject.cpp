/*
 * Turns one number of the shared game state into the active state of a list of objects. CheckQuest
 * reads the number through Watched and, if it differs from LastCheck, asks Shows about each entry.
 * Shows judges by QuestIDCurrentState, so that field has to be filled before the entries are gone
 * through. Awake makes the first check and Update repeats it every frame.
 */
#include "game/story/QuestDependentObject.h"

#include "engine/core/GameObject.h"
#include "game/core/GameStat.h"
#include "game/core/TarnelCore.h"

using namespace engine;

void QuestObjeccts::Reflect(TypeBuilder<QuestObjeccts>& t) {
  RegisterEnum<QuestL>("QuestL", {{"ShowIfQuestStateSameOrMore", QuestL::ShowIfQuestStateSameOrMore},
                                  {"ShowIfQuestStateSame", QuestL::ShowIfQuestStateSame},
                                  {"ShowIfQuestStateSameOrLess", QuestL::ShowIfQuestStateSameOrLess}});
  t.Field("Name", &QuestObjeccts::Name);
  t.Field("Object", &QuestObjeccts::Object);
  t.Field("EveryDay", &QuestObjeccts::EveryDay);
  t.Field("QuestIDState", &QuestObjeccts::QuestIDState);
  t.Field("StartHour", &QuestObjeccts::StartHour);
  t.Field("EndHour", &QuestObjeccts::EndHour);
  t.Field("DayActive", &QuestObjeccts::DayActive);
  t.Field("DayActiveEnd", &QuestObjeccts::DayActiveEnd);
  t.Field("QuestLogic", &QuestObjeccts::QuestLogic);
}
TARNEL_IMPLEMENT(QuestObjeccts, "QuestObjeccts")

void QuestDependentObject::Reflect(TypeBuilder<QuestDependentObject>& t) {
  RegisterEnum<QuestS>("QuestS", {{"MainQuests", QuestS::MainQuests},
                                  {"SideQuests", QuestS::SideQuests},
                                  {"Item", QuestS::Item},
                                  {"PlayerRole", QuestS::PlayerRole},
                                  {"Coins", QuestS::Coins},
                                  {"Time", QuestS::Time}});
  t.Field("QuestType", &QuestDependentObject::QuestType);
  t.Field("QuestID", &QuestDependentObject::QuestID);
  t.Field("QuestIDCurrentState", &QuestDependentObject::QuestIDCurrentState);
  t.Field("LastCheck", &QuestDependentObject::LastCheck);
  t.Field("QuestObjects", &QuestDependentObject::QuestObjects);
  t.Field("Count", &QuestDependentObject::Count);
  t.Handler("CheckQuest", &QuestDependentObject::CheckQuest);
}
TARNEL_IMPLEMENT(QuestDependentObject, "QuestDependentObject")

namespace {
// A template, so one bounds check serves each table. An index outside the table reads as 0, which
// Shows cannot tell from a real 0.
template <class A>
int At(const A& table, int i) {
  return i >= 0 && i < static_cast<int>(table.size()) ? table[static_cast<size_t>(i)] : 0;
}
}  // namespace

// QuestID picks the entry for quests, items and coins; the play mode and the hour ignore it.
int QuestDependentObject::Watched() const {
  switch (QuestType) {
    case QuestS::MainQuests:
      return At(GameStat::mainQuest, QuestID);
    case QuestS::SideQuests:
      return At(GameStat::sideQuest, QuestID);
    case QuestS::Item:
      return At(TarnelCore::Item, QuestID);
    case QuestS::Coins:
      return At(GameStat::CoinsTotal, QuestID);
    case QuestS::PlayerRole:
      return GameStat::PlayerRole;
    case QuestS::Time:
      return GameStat::Hour;
  }
  return 0;
}

bool QuestDependentObject::Shows(const QuestObjeccts& o) const {
  const int v = QuestIDCurrentState;
  switch (QuestType) {
    case QuestS::PlayerRole:
      return v == o.QuestIDState;
    case QuestS::Time: {
      // StartHour must not exceed EndHour: 8 to 17 holds at hours 8 and 17, while 22 to 6 holds at
      // none.
      const bool inHours = o.StartHour <= v && v <= o.EndHour;
      if (o.EveryDay) return inHours;
      // The day is tested here but is not the watched value, so a new day takes effect when the
      // hour next changes.
      return inHours && o.DayActive <= GameStat::Day && GameStat::Day <= o.DayActiveEnd;
    }
    // Quests, items and coins share these comparisons. With QuestIDState 3 and a value of 4, only
    // ShowIfQuestStateSameOrMore shows the object.
    default:
      switch (o.QuestLogic) {
        case QuestL::ShowIfQuestStateSameOrMore:
          return v >= o.QuestIDState;
        case QuestL::ShowIfQuestStateSame:
          return v == o.QuestIDState;
        case QuestL::ShowIfQuestStateSameOrLess:
          return v <= o.QuestIDState;
      }
  }
  return false;
}

void QuestDependentObject::Awake() {
  // Replaces any stored LastCheck, so a value of 0 or more counts as changed and the objects are
  // set right away.
  LastCheck = -1;
  CheckQuest();
}

void QuestDependentObject::Update() {
  CheckQuest();
}

void QuestDependentObject::CheckQuest() {
  QuestIDCurrentState = Watched();
  if (QuestIDCurrentState == LastCheck) return;
  // Stored before the objects are switched, so a nested call that reads the same value returns
  // early.
  LastCheck = QuestIDCurrentState;
  // Goes from the last entry to the first: three entries give Count 2, 1, 0. If two entries name
  // the same object, the one nearer the front decides. The final test leaves Count at -1, hence
  // the reset after the loop.
  for (Count = static_cast<int>(QuestObjects.size()); Count-- > 0;) {
    const QuestObjeccts& o = QuestObjects[static_cast<size_t>(Count)];
    if (GameObject* go = o.Object.get()) go->SetActive(Shows(o));
  }
  Count = 0;
}
