#include "game/player/GamePlayer.h"

#include "game/player/ControlsHint.h"
#include "game/player/WalkAround.h"

void RegisterGamePlayerTypes() {
  WalkAround::StaticType();
  ControlsHint::StaticType();
}
