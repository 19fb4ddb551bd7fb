#include "game/core/CoreScripts.h"

#include "game/core/GameStat.h"
#include "game/core/TarnelCore.h"

void CoreScripts::Reflect(engine::TypeBuilder<CoreScripts>& t) {
  t.Handler("DrinkWater", &CoreScripts::DrinkWater);
  t.Handler("EatFood", &CoreScripts::EatFood);
}
TARNEL_IMPLEMENT(CoreScripts, "CoreScripts")

namespace {
constexpr int kFullBottle = 4, kRation = 8, kEmptyBottle = 40;
constexpr float kGain = 30;

float Refill(float value, float max) {
  return value < max - kGain ? value + kGain : max;
}
}  // namespace

// The inventory only offers items that are held, so the counts are not checked here.
void CoreScripts::DrinkWater() {
  GameStat::PlayerWater = Refill(GameStat::PlayerWater, GameStat::PlayerMaxWater);
  TarnelCore::Item[kFullBottle] -= 1;
  TarnelCore::Item[kEmptyBottle] += 1;
}

void CoreScripts::EatFood() {
  GameStat::PlayerFood = Refill(GameStat::PlayerFood, GameStat::PlayerMaxFood);
  TarnelCore::Item[kRation] -= 1;
}
