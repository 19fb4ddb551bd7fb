/*
 * Shows the scene objects that belong to the current language and hides the rest; Start alone
 * makes the choice.
 */
#include "game/core/LangDependent.h"

#include "engine/core/GameObject.h"
#include "game/core/GameStat.h"

using namespace engine;

void LocalizedObject::Reflect(TypeBuilder<LocalizedObject>& t) {
  t.Field("Object", &LocalizedObject::Object);
  t.Field("Lang", &LocalizedObject::Lang);
}
TARNEL_IMPLEMENT(LocalizedObject, "LocalizedObject")

void LangDependent::Reflect(TypeBuilder<LangDependent>& t) {
  t.Field("AllLocalizedObjects", &LangDependent::AllLocalizedObjects);
}
TARNEL_IMPLEMENT(LangDependent, "LangDependent")

void LangDependent::Start() {
  // The index is tested before it is lowered, so the unsigned count ends cleanly at 0 and an empty
  // list does nothing.
  for (size_t i = AllLocalizedObjects.size(); i-- > 0;)
    if (GameObject* o = AllLocalizedObjects[i].Object.get())
      o->SetActive(AllLocalizedObjects[i].Lang == GameStat::Language);
}
