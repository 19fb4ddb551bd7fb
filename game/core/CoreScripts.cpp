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

// The inventory offers only what is held, but a key binding or the console may call these too: without the
// item nothing happens, so a count never goes below zero.
void CoreScripts::DrinkWater() {
  if (TarnelCore::Item[kFullBottle] <= 0) return;
  GameStat::PlayerWater = Refill(GameStat::PlayerWater, GameStat::PlayerMaxWater);
  TarnelCore::Item[kFullBottle] -= 1;
  TarnelCore::Item[kEmptyBottle] += 1;
}

void CoreScripts::EatFood() {
  if (TarnelCore::Item[kRation] <= 0) return;
  GameStat::PlayerFood = Refill(GameStat::PlayerFood, GameStat::PlayerMaxFood);
  TarnelCore::Item[kRation] -= 1;
}
