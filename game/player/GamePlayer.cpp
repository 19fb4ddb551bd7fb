/*
 * Calls StaticType on the player's component types and on AllB, the record InputManager keeps its
 * rows in, so one call from outside sets up their type descriptions; the returned values are not
 * needed.
 */
#include "game/player/GamePlayer.h"

#include "game/player/Click3D.h"
#include "game/player/ControlsHint.h"
#include "game/player/FPSPlayer.h"
#include "game/player/InputManager.h"
#include "game/player/Interactor.h"
#include "game/player/Joystick.h"
#include "game/player/Notice.h"
#include "game/player/Pickups.h"
#include "game/player/SavableObject.h"

void RegisterGamePlayerTypes() {
  FPSPlayer::StaticType();
  SavableObject::StaticType();
  Joystick::StaticType();
  AllB::StaticType();
  InputManager::StaticType();
  Interactor::StaticType();
  Click3DObject::StaticType();
  Click3DHandler::StaticType();
  TakableItem::StaticType();
  TakeItem::StaticType();
  Notice::StaticType();
  ControlsHint::StaticType();
}
