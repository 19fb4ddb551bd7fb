#include "game/core/GameMechanics.h"

#include "game/core/GameStat.h"
#include "game/core/Lang.h"

void GameMechanics::Reflect(engine::TypeBuilder<GameMechanics>& t) {
  t.Field("Leveling", &GameMechanics::Leveling);
}
TARNEL_IMPLEMENT(GameMechanics, "GameMechanics")

void GameMechanics::Update() {
  if (!Leveling) return;
  const int level = GameStat::PlayerLevel;
  GameStat::Leveling();
  // The rule itself is silent; the player is told why the wounds have closed.
  if (GameStat::PlayerLevel > level) GameStat::ShowMsg(Lang::Translate(8111));
}
