#include "game/core/GameMechanics.h"

#include "game/core/GameStat.h"

void GameMechanics::Reflect(engine::TypeBuilder<GameMechanics>& t) {
  t.Field("Leveling", &GameMechanics::Leveling);
}
TARNEL_IMPLEMENT(GameMechanics, "GameMechanics")

void GameMechanics::Update() {
  if (Leveling) GameStat::Leveling();
}
