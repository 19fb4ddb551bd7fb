/*
 * Compares the player's distance with TriggerDistance every frame and acts on the frame it first
 * falls below. Trigger records that the action has run, which keeps it from repeating while the
 * player stays inside. Action then selects a message, a scene event or a level load, and
 * CallMessege is read as a handler name or a level name to match.
 */
#include "game/story/FindLocation.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "game/core/MessageNames.h"
#include "game/core/TarnelCore.h"

using namespace engine;

void FindLocation::Reflect(TypeBuilder<FindLocation>& t) {
  RegisterEnum<ModeLoc>("ModeLoc", {{"CallFunction", ModeLoc::CallFunction},
                                    {"LoadLevel", ModeLoc::LoadLevel},
                                    {"CallEvent", ModeLoc::CallEvent}});
  t.Field("Action", &FindLocation::Action);
  t.Field("TriggerDistance", &FindLocation::TriggerDistance);
  t.Field("ObjectToCall", &FindLocation::ObjectToCall);
  t.Field("CallMessege", &FindLocation::CallMessege);
  t.Field("DoorID", &FindLocation::DoorID);
  t.Field("ThisTransform", &FindLocation::ThisTransform);
  t.Field("MDistance", &FindLocation::MDistance);
  t.Field("Trigger", &FindLocation::Trigger);
}
TARNEL_IMPLEMENT(FindLocation, "FindLocation")

void FindLocation::Start() {
  ThisTransform = transform();
}

void FindLocation::Update() {
  Transform* player = TarnelCore::PlayerT.get();
  Transform* self = ThisTransform ? ThisTransform.get() : transform();
  // Without a player nothing is measured, and Trigger keeps its last state.
  if (!player) return;
  MDistance = Math::Distance(player->position(), self->position());
  // The limit itself counts as outside: with 5, a distance of 5 arms the trigger again and 4.9
  // fires it.
  if (MDistance >= TriggerDistance) {
    Trigger = false;
    return;
  }
  if (Trigger) return;
  // Set before the target is looked up, so an entry with an empty ObjectToCall is used up as well.
  Trigger = true;
  GameObject* to = ObjectToCall.get();
  switch (Action) {
    case ModeLoc::CallFunction:
      if (to) to->SendMessage(CallMessege, {}, false);
      break;
    case ModeLoc::CallEvent:
      if (to) to->SendMessage(Msg::CallEvent, {}, false);
      break;
    case ModeLoc::LoadLevel:
      // Straight in, without the loading screen; the new level's story places the player.
      TarnelCore::SetArrival(CallMessege, DoorID);
      Engine::LoadSceneAtEndOfFrame(CallMessege);
      break;
  }
}
