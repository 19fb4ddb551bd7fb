#include "game/core/GameCore.h"

#include "game/core/GameStat.h"
#include "game/core/GearBox.h"
#include "game/core/TarnelCore.h"

void RegisterGameCoreTypes() {
  GameStat::StaticType();
  GearBox::StaticType();
  TarnelCore::StaticType();
}
