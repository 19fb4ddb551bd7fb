/*
 * Passes a click on this object to the door as a RemoteClick message, and does nothing when
 * DoorObject is empty.
 */
#include "game/story/RemoteOrKnob.h"

#include "engine/core/GameObject.h"
#include "game/core/MessageNames.h"

using namespace engine;

void RemoteOrKnob::Reflect(TypeBuilder<RemoteOrKnob>& t) {
  t.Field("DoorObject", &RemoteOrKnob::DoorObject);
  t.Handler("Click", &RemoteOrKnob::Click);
}
TARNEL_IMPLEMENT(RemoteOrKnob, "RemoteOrKnob")

void RemoteOrKnob::Click() {
  if (GameObject* door = DoorObject.get()) door->SendMessage(Msg::RemoteClick, {}, true);
}
