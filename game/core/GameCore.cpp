/*
 * Registers the core types in a fixed sequence by asking each for its static type. GameStat goes
 * first, and its RememberStart runs directly afterwards, before the other core types are
 * registered; keep that call next to its type when adding new ones.
 */
#include "game/core/GameCore.h"

#include "game/core/CoreScripts.h"
#include "game/core/GameMechanics.h"
#include "game/core/GameStat.h"
#include "game/core/GearBox.h"
#include "game/core/InGameTime.h"
#include "game/core/KeyBindings.h"
#include "game/core/PlayerSettings.h"
#include "game/core/Inventory.h"
#include "game/core/Lang.h"
#include "game/core/LangDependent.h"
#include "game/core/TarnelCore.h"

void RegisterGameCoreTypes() {
  GameStat::StaticType();
  GameStat::RememberStart();
  GearBox::StaticType();
  Lang::StaticType();
  LangDependent::StaticType();
  TarnelCore::StaticType();
  CoreScripts::StaticType();
  GameMechanics::StaticType();
  InGameTime::StaticType();
  KeyBindings::StaticType();
  PlayerSettings::StaticType();
  TarnelAssets::Inventory::StaticType();
}
