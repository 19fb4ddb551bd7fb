#pragma once
// Shows and hides a list of scene objects by one value of the shared game state: a main or side quest,
// an item count, a coin counter, the play mode, or the in-game hour (with an optional day window). The
// objects are touched only when the value changes, so anything else may switch them in between.
#include <string>
#include <vector>

#include "engine/core/Component.h"

enum class QuestS { MainQuests = 0, SideQuests = 1, Item = 2, PlayerRole = 3, Coins = 4, Time = 5 };
enum class QuestL { ShowIfQuestStateSameOrMore = 0, ShowIfQuestStateSame = 1, ShowIfQuestStateSameOrLess = 2 };

// One controlled object and the values it shows at.
struct QuestObjeccts {
  TARNEL_RECORD(QuestObjeccts)
  std::string Name;  // the designer's label
  engine::Handle<engine::GameObject> Object;
  bool EveryDay = true;  // with Time: the hour window holds on every day
  int QuestIDState = 0;
  int StartHour = 0, EndHour = 0;         // both ends included
  int DayActive = 0, DayActiveEnd = 0;    // both ends included, when not EveryDay
  QuestL QuestLogic = QuestL::ShowIfQuestStateSameOrMore;
};

class QuestDependentObject : public engine::Component {
  TARNEL_COMPONENT(QuestDependentObject, engine::Component)

 public:
  QuestS QuestType = QuestS::MainQuests;
  int QuestID = 0;
  int QuestIDCurrentState = 0;  // the value read last
  int LastCheck = -1;           // the value the objects were last set for
  std::vector<QuestObjeccts> QuestObjects = std::vector<QuestObjeccts>(100);
  int Count = 0;

  // Reads the watched value and sets the objects when it changed.
  void CheckQuest();

  void Awake() override;
  void Update() override;

 private:
  int Watched() const;
  bool Shows(const QuestObjeccts& o) const;
};
