/*
 * Waits ten updates, then compares its object's name and position with the shared list: a match
 * switches the object off, otherwise the object is added to the list and the checks stop.
 */
#include "game/worldgen/NoSameObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

using namespace engine;

void NoSameObject::Reflect(TypeBuilder<NoSameObject>& t) {
  t.Property("DisableFlag", &NoSameObject::Flag);
}
TARNEL_IMPLEMENT(NoSameObject, "NoSameObject")

void NoSameObject::OnEnable() {
  // A duplicate switched on again decides again.
  if (DisableFlag == 1) {
    DisableFlag = 0;
    Delay = 0;
  }
}

void NoSameObject::Update() {
  if (DisableFlag != 0) return;
  if (Delay < 10) {
    ++Delay;
    return;
  }
  const ObjectList me{gameObject()->name(), transform()->position()};
  for (auto it = AlllObjects.rbegin(); it != AlllObjects.rend(); ++it) {
    if (it->ObjName != me.ObjName) continue;
    Dist = Math::Distance(it->ObjLocation, me.ObjLocation);
    if (Dist < 1) {
      DisableFlag = 1;
      break;
    }
  }
  if (DisableFlag == 1) {
    gameObject()->SetActive(false);
    return;
  }
  // Only an object that stays is listed, so a switched-off duplicate can't block a later one.
  AlllObjects.push_back(me);
  DisableFlag = 3;
}
