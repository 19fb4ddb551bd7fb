#include "game/core/GameCore.h"

#include "game/core/GameStat.h"
#include "game/core/GearBox.h"
#include "game/core/Lang.h"
#include "game/core/LangDependent.h"
#include "game/core/TarnelCore.h"

void RegisterGameCoreTypes() {
  GameStat::StaticType();
  GearBox::StaticType();
  Lang::StaticType();
  LangDependent::StaticType();
  TarnelCore::StaticType();
}
