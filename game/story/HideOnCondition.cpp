/*
 * Counts frames down in Update and calls Proccess when Count has run out. Proccess compares the
 * shared game state with the stored values and switches the target, which Start sets to the own
 * object if none was given.
 */
#include "game/story/HideOnCondition.h"

#include "engine/core/GameObject.h"
#include "game/core/GameStat.h"

using namespace engine;

void HideOnCondition::Reflect(TypeBuilder<HideOnCondition>& t) {
  RegisterEnum<ChO>("ChO", {{"PlayerRole", ChO::PlayerRole}, {"MainQuest", ChO::MainQuest}});
  t.Field("CheckValue", &HideOnCondition::CheckValue);
  t.Field("PlayerRole", &HideOnCondition::PlayerRole);
  t.Field("Quest", &HideOnCondition::Quest);
  t.Field("StateOfQuest", &HideOnCondition::StateOfQuest);
  t.Field("Object", &HideOnCondition::Object);
  t.Field("Count", &HideOnCondition::Count);
  t.Handler("Proccess", &HideOnCondition::Proccess);
}
TARNEL_IMPLEMENT(HideOnCondition, "HideOnCondition")

void HideOnCondition::Start() {
  if (!Object) Object = gameObject();
}

void HideOnCondition::Update() {
  if (Count > 0) {
    --Count;
    return;
  }
  Count = 10;
  Proccess();
}

void HideOnCondition::Proccess() {
  GameObject* go = Object.get();
  if (!go) return;
  switch (CheckValue) {
    case ChO::PlayerRole:
      // This case only hides: when the modes differ the object is left as it is.
      if (PlayerRole == GameStat::PlayerRole) go->SetActive(false);
      return;
    case ChO::MainQuest: {
      const bool inRange = Quest >= 0 && Quest < static_cast<int>(GameStat::mainQuest.size());
      // This case sets the object both ways on each look. A quest index outside the table counts
      // as a mismatch and hides it.
      go->SetActive(inRange && GameStat::mainQuest[static_cast<size_t>(Quest)] == StateOfQuest);
      return;
    }
  }
}
