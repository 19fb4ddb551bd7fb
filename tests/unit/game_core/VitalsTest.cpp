// Vitals, coins, items and levelling, and the two small components that run them.
#include <cmath>

#include "engine/core/Time.h"
#include "game/core/CoreScripts.h"
#include "game/core/GameMechanics.h"
#include "tests/unit/game_core/SaveFixture.h"

using namespace engine;

namespace {

using Vitals = SaveFixture;

// Each row is hp, damage, mask type and the health expected after. 10 - 15 stops at 0 instead of
// -5, while a negative damage of -5 raises 100 to 105. 50 - 20.5 = 29.5 has an exact float value,
// so plain equality is enough.
TEST_F(Vitals, DamageNeverGoesBelowZeroAndAlwaysShowsItsMask) {
  struct Case {
    float hp, damage;
    int type;
    float after;
  };
  for (const Case c : {Case{30, 30, 2, 0}, Case{0, 0, 0, 0}, Case{50, 20.5f, 9, 29.5f}, Case{10, 15, 1, 0},
                       Case{100, -5, 3, 105}}) {
    GameStat::PlayerHP = c.hp;
    // The masks are static and outlive a case. They are cleared so that the 1 checked below can
    // only come from this call.
    GameStat::ShowingMasks.fill(0);
    GameStat::DamagePlayer(c.damage, c.type);
    EXPECT_EQ(GameStat::PlayerHP, c.after) << c.hp << " - " << c.damage;
    // EXPECT_EQ treats -0 and 0 as equal, so only the sign bit can tell them apart.
    EXPECT_FALSE(std::signbit(GameStat::PlayerHP)) << "never -0";
    EXPECT_EQ(GameStat::ShowingMasks[c.type], 1);
  }
  GameStat::PlayerHP = 40;
  GameStat::DamagePlayer(10, 12);  // no such mask: the damage still counts, nothing is written astray
  EXPECT_EQ(GameStat::PlayerHP, 30);
  EXPECT_TRUE(Logged("Damage type 12 is outside its table"));
  // Leaves out the type. Health carries on from the 30 above, so 5 more gives 25.
  GameStat::DamagePlayer(5);
  EXPECT_EQ(GameStat::PlayerHP, 25) << "the console's one-argument form";
}

// Heal takes the amount first and the item slot second. At 100 of 100 the call changes nothing.
// From 70 the 50 points would reach 120, so health stops at the maximum of 100 and the count in
// slot 5 drops from 2 to 1.
TEST_F(Vitals, HealingUsesTheItemOnlyWhenItHeals) {
  GameStat::PlayerMaxHP = 100;
  GameStat::PlayerHP = 100;
  TarnelCore::Item[5] = 2;
  GameStat::Heal(50, 5);
  EXPECT_EQ(TarnelCore::Item[5], 2) << "at full health nothing is used";
  GameStat::PlayerHP = 70;
  GameStat::Heal(50, 5);
  EXPECT_EQ(GameStat::PlayerHP, 100);
  EXPECT_EQ(TarnelCore::Item[5], 1);
}

// Three ways of paying share one rule: the price is met when the coins are at least equal to it.
// Having 5 for 5 buys and leaves 0, having 4 for 5 changes nothing, and a price of 0 is met even
// by an empty purse. Each way uses its own coin slot, so they cannot disturb one another.
TEST_F(Vitals, SpendingAtTheBoundary) {
  struct Case {
    int have, cost;
    bool buys;
  };
  for (const Case c : {Case{5, 5, true}, Case{4, 5, false}, Case{6, 5, true}, Case{0, 0, true}}) {
    GameStat::CoinsTotal[3] = c.have;
    TarnelCore::Item[12] = 0;
    GameStat::BuyItem(12, c.cost, 3, false);
    EXPECT_EQ(TarnelCore::Item[12], c.buys ? 1 : 0) << c.have << " for " << c.cost;
    EXPECT_EQ(GameStat::CoinsTotal[3], c.buys ? c.have - c.cost : c.have);

    GameStat::CoinsTotal[1] = c.have;
    EXPECT_EQ(GameStat::InflSpend(c.cost), c.buys);
    EXPECT_EQ(GameStat::CoinsTotal[1], c.buys ? c.have - c.cost : c.have);

    GameStat::CoinsTotal[7] = c.have;
    GameStat::TakeCoin(c.cost, 7);
    EXPECT_EQ(GameStat::CoinsTotal[7], c.buys ? c.have - c.cost : c.have);
  }
  // The last case, 0 for 0, left slot 7 empty and item 12 bought, so the exact values 3 and 1
  // below rest on the order of the cases.
  GameStat::GiveCoin(3, 7);
  EXPECT_EQ(GameStat::CoinsTotal[7], 3);
  EXPECT_EQ(GameStat::CheckItem(12), 1);
  EXPECT_EQ(GameStat::CheckItem(100), 0) << "outside the table reads as none";

  // A purchase that saves writes the saved game with the item in it.
  GameStat::CoinsTotal[2] = 1;
  // The count starts at 0 so that the 1 found at the end comes from this purchase.
  TarnelCore::Item[30] = 0;
  GameStat::BuyItem(30, 1, 2, true);
  EXPECT_EQ(GameStat::MessageLineText, "I19");
  // Wiped in memory after the save, so only reading the file back can restore the 1.
  TarnelCore::Item[30] = 0;
  // These two are ASSERTs because the item check below means nothing if the file fails its check
  // or cannot be read.
  ASSERT_TRUE(GameStat::HashCheck(GameStat::kSaveFile));
  ASSERT_TRUE(GameStat::ReadSaveText(GameStat::SaveFileText));
  EXPECT_EQ(TarnelCore::Item[30], 1);
}

// The next threshold is the old one times 1.25 with the fraction cut off: 125 gives 156.25, so
// 156, and 1151 gives 1438.75, so 1438. Reaching the threshold exactly is enough. 5000 against
// 1151 still gains a single level, and a threshold of 0 levels but stays 0.
TEST_F(Vitals, LevellingRaisesTheThresholdByAQuarter) {
  struct Case {
    int exp, threshold;
    bool levels;
    int next;
  };
  for (const Case c : {Case{130, 125, true, 156}, Case{124, 125, false, 125}, Case{100, 100, true, 125},
                       Case{5000, 1151, true, 1438}, Case{0, 0, true, 0}}) {
    GameStat::CurrentExp = c.exp;
    GameStat::ExpToNextLevel = c.threshold;
    GameStat::PlayerLevel = 3;
    // Health and mana start far below their maximums, so the refill that comes with a level shows,
    // as does its absence without one.
    GameStat::FreeSkillPoints = 0;
    GameStat::PlayerHP = 10;
    GameStat::PlayerMaxHP = 120;
    GameStat::PlayerMP = 1;
    GameStat::PlayerMaxMP = 80;
    GameStat::Leveling();
    EXPECT_EQ(GameStat::PlayerLevel, c.levels ? 4 : 3) << c.exp << "/" << c.threshold;
    EXPECT_EQ(GameStat::FreeSkillPoints, c.levels ? 1 : 0);
    EXPECT_EQ(GameStat::CurrentExp, c.levels ? 0 : c.exp) << "experience beyond the threshold is dropped";
    EXPECT_EQ(GameStat::ExpToNextLevel, c.next);
    EXPECT_EQ(GameStat::PlayerHP, c.levels ? 120 : 10);
    EXPECT_EQ(GameStat::PlayerMP, c.levels ? 80 : 1);
  }
  // From 100 the thresholds run as the design lists them, one level per call.
  GameStat::ExpToNextLevel = 100;
  std::vector<int> seen;
  // The threshold is noted before each call, so the list begins with the untouched 100. Every step
  // rounds down from the already rounded value: 195 gives 243, where 100 times 1.25 four times
  // over would give 244.
  for (int i = 0; i < 12; ++i) {
    seen.push_back(GameStat::ExpToNextLevel);
    // Levelling sets experience back to 0, so it must be refilled on every turn or the run would
    // stop after one level.
    GameStat::CurrentExp = 100000;
    GameStat::Leveling();
  }
  EXPECT_EQ(seen, (std::vector<int>{100, 125, 156, 195, 243, 303, 378, 472, 590, 737, 921, 1151}));
}

// Experience already equals the threshold in the first frame, so only the component's Leveling
// flag holds the level back. Once it is set, the next frame levels up without any other call.
TEST_F(Vitals, GameMechanicsLevelsEveryFrameOnlyWhenAsked) {
  auto* gm = GameObject::Create("Rules")->AddComponent<GameMechanics>();
  GameStat::ExpToNextLevel = 100;
  GameStat::CurrentExp = 100;
  GameStat::PlayerLevel = 1;
  Engine::RunFrame(1.f / 60);
  EXPECT_EQ(GameStat::PlayerLevel, 1);
  EXPECT_EQ(GameStat::MessageLineText, "");
  gm->Leveling = true;
  Engine::RunFrame(1.f / 60);
  EXPECT_EQ(GameStat::PlayerLevel, 2);
  EXPECT_NE(GameStat::MessageLineText, "") << "a new level is told on the message line";
  // Emptied so that a message in the next frame would be seen. That frame cannot level again, as
  // experience is now 0 against a threshold of 125.
  GameStat::MessageLineText.clear();
  Engine::RunFrame(1.f / 60);
  EXPECT_EQ(GameStat::MessageLineText, "") << "a frame without a new level tells nothing";
}

// Water and food each gain 30 and stop at 100: 69.5 becomes 99.5 and 70 becomes exactly 100.
// Unlike Heal, both use up their item even when the value is already full, as the last case shows.
TEST_F(Vitals, DrinkingAndEatingFillUpToTheMaximum) {
  struct Case {
    float before, after;
  };
  auto* scripts = GameObject::Create("Script")->AddComponent<CoreScripts>();
  for (const Case c : {Case{70, 100}, Case{69.5f, 99.5f}, Case{0, 30}, Case{100, 100}}) {
    GameStat::PlayerMaxWater = GameStat::PlayerMaxFood = 100;
    GameStat::PlayerWater = GameStat::PlayerFood = c.before;
    TarnelCore::Item[4] = 1;
    TarnelCore::Item[40] = 0;
    TarnelCore::Item[8] = 1;
    // Both handlers are reached by name through the object, not called on the component, so
    // renaming either one breaks this test.
    scripts->gameObject()->SendMessage("DrinkWater");
    scripts->gameObject()->SendMessage("EatFood");
    EXPECT_EQ(GameStat::PlayerWater, c.after) << c.before;
    EXPECT_EQ(GameStat::PlayerFood, c.after) << c.before;
    EXPECT_EQ(TarnelCore::Item[4], 0);
    EXPECT_EQ(TarnelCore::Item[40], 1) << "the empty bottle stays with the player";
    EXPECT_EQ(TarnelCore::Item[8], 0);
  }
}

// The engine's timeScale and the game's own TimeStat must move together, to 0 and back to 1. The
// test ends unpaused, so the clock is left running.
TEST_F(Vitals, PauseStopsTheEngineClock) {
  GameStat::Pause();
  EXPECT_EQ(Time::Current().timeScale, 0);
  EXPECT_EQ(GameStat::TimeStat, 0);
  GameStat::UnPause();
  EXPECT_EQ(Time::Current().timeScale, 1);
  EXPECT_EQ(GameStat::TimeStat, 1);
}

}  // namespace
