#include "game/core/GameCore.h"

#include "game/core/CoreScripts.h"
#include "game/core/GameMechanics.h"
#include "game/core/GameStat.h"
#include "game/core/GearBox.h"
#include "game/core/InGameTime.h"
#include "game/core/Inventory.h"
#include "game/core/Lang.h"
#include "game/core/LangDependent.h"
#include "game/core/TarnelCore.h"
#include "game/core/TextLine.h"

void RegisterGameCoreTypes() {
  GameStat::StaticType();
  GearBox::StaticType();
  Lang::StaticType();
  LangDependent::StaticType();
  TarnelCore::StaticType();
  CoreScripts::StaticType();
  GameMechanics::StaticType();
  InGameTime::StaticType();
  TarnelAssets::Inventory::StaticType();
  // The core's own messages read their lines from the tables now that they exist.
  TextLine::StorySource = [](int line) { return Lang::Translate(line); };
  TextLine::InterfaceSource = [](int line) { return Lang::TranslateCons(line); };
}
