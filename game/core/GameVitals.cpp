// GameStat's rules for vitals, coins, items, pausing and levelling.
#include <algorithm>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "game/core/GameStat.h"
#include "game/core/TarnelCore.h"

using namespace engine;

namespace {
// Numbers come from scene data and the console; one outside its table is refused, never written.
template <class A>
int* Entry(A& table, int index, const char* what) {
  // For the ten entries of ShowingMasks, 0 to 9 give a pointer into the table, while -1 or 10 is
  // logged and gives null. Callers must test the pointer before using it.
  if (index >= 0 && static_cast<size_t>(index) < table.size()) return &table[static_cast<size_t>(index)];
  Debug::LogWarning(std::string(what) + " " + std::to_string(index) + " is outside its table");
  return nullptr;
}
}  // namespace

void GameStat::DamagePlayer(float Damage, int Type) {
  // A type outside the table only loses its mask; the damage below still applies.
  if (int* mask = Entry(ShowingMasks, Type, "Damage type")) *mask = 1;
  // Health stops at zero: 30 less 45 gives 0, not -15.
  if (Damage < PlayerHP)
    PlayerHP -= Damage;
  else
    PlayerHP = 0;
}

void GameStat::Heal(float Restore, int UseItem) {
  if (PlayerHP >= PlayerMaxHP) return;  // at full health nothing is used
  // Capped at the maximum: 95 plus 20 gives 100. This happens before the item is looked up, so a
  // bad item number still heals.
  PlayerHP = std::min(PlayerHP + Restore, PlayerMaxHP);
  if (int* item = Entry(TarnelCore::Item, UseItem, "Item")) *item -= 1;
}

void GameStat::GiveCoin(int NCoins, int Type) {
  if (int* coins = Entry(CoinsTotal, Type, "Coin type")) *coins += NCoins;
}

void GameStat::TakeCoin(int NCoinsT, int Type) {
  // With too few coins nothing is taken and the caller is not told; InflSpend is the form that
  // reports it.
  if (int* coins = Entry(CoinsTotal, Type, "Coin type"); coins && *coins >= NCoinsT) *coins -= NCoinsT;
}

void GameStat::BuyItem(int BuyItem, int Cost, int CoinType, bool SaveGameNow) {
  int* coins = Entry(CoinsTotal, CoinType, "Coin type");
  int* item = Entry(TarnelCore::Item, BuyItem, "Item");
  // Both entries are checked before either changes, so a bad item number never costs coins.
  if (!coins || !item || *coins < Cost) return;
  *coins -= Cost;
  *item += 1;
  // Saving comes last so that the file holds both the payment and the item.
  if (SaveGameNow) SaveGame();
}

int GameStat::CheckItem(int ItemID) {
  const int* item = Entry(TarnelCore::Item, ItemID, "Item");
  return item ? *item : 0;
}

bool GameStat::InflSpend(int Amount) {
  if (CoinsTotal[1] < Amount) return false;
  CoinsTotal[1] -= Amount;
  return true;
}

void GameStat::Pause() {
  // Pauses are not counted: one UnPause ends any number of them.
  Time::Current().timeScale = 0;
  TimeStat = 0;
}

void GameStat::UnPause() {
  Time::Current().timeScale = 1;
  TimeStat = 1;
}

void GameStat::Leveling() {
  if (CurrentExp < ExpToNextLevel) return;
  // Integer division drops the remainder: 100 grows to 125, then to 156, since 125 / 4 is 31.
  ExpToNextLevel += ExpToNextLevel / 4;
  PlayerHP = PlayerMaxHP;
  PlayerMP = PlayerMaxMP;
  CurrentExp = 0;  // experience beyond the threshold is dropped
  PlayerLevel += 1;
  FreeSkillPoints += 1;
}
