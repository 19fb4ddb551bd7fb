/*
 * Checks the game's static record: what a new game resets and keeps, how the level seed is
 * derived, messages, platform detection, broadcasts, distance to the player and reads from the
 * key-value store. The record is static and shared between tests, so each test sets the fields it
 * depends on before calling the method under test. Broadcast tests use a small component that logs
 * who heard a message and in what order. One test parses the record's own header and compares the
 * declared fields with the reflected ones.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <set>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Platform.h"
#include "game/core/GameCore.h"
#include "game/core/GameStat.h"
#include "game/core/GearBox.h"
#include "game/core/TarnelCore.h"

using namespace engine;

namespace {

// Logs the messages it receives into one list shared by its instances, so the list shows the order
// across objects. Both statics outlive a test: clear order before broadcasting and set onWave back
// to null afterwards.
class Listener : public Component {
  TARNEL_COMPONENT(Listener, Component)
 public:
  static inline std::vector<std::string> order;
  static inline std::function<void(Listener&)> onWave;
  void Wave() {
    // Logged before the hook runs, so an outer message appears ahead of whatever the hook
    // broadcasts.
    order.push_back(name());
    if (onWave) onWave(*this);
  }
  void WaveNo(int n) { order.push_back(name() + ":" + std::to_string(n)); }
  void Inner() { order.push_back("inner " + name()); }
};
// Broadcast finds its target by the string registered here, not by the C++ method name, so a
// handler left out of this list would not be heard.
void Listener::Reflect(TypeBuilder<Listener>& t) {
  t.Handler("Wave", &Listener::Wave);
  t.Handler("WaveNo", &Listener::WaveNo);
  t.Handler("Inner", &Listener::Inner);
}
TARNEL_IMPLEMENT(Listener, "Listener")

class GameStatTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Debug::SetConsoleOutput(false);
    RegisterGameCoreTypes();
    // Touching the type registers it before an object in the scene uses it.
    Listener::StaticType();
    Engine::InstallScene(new Scene("Test"));
  }
  void TearDown() override {
    EngineContext::Reset();
    // One test pins the clock; without this, later tests would run at that frozen time.
    Time::UnpinClock();
  }
};

// Fields are first set away from their expected values, so one the reset missed would show. For
// arrays a single slot is sampled.
TEST_F(GameStatTest, NewGameResetsProgressButKeepsClockCoinsAndRole) {
  GameStat::PlayerHP = 3;
  GameStat::PlayerMaxWater = 50;
  GameStat::PlayerLevel = 9;
  GameStat::CurrentExp = 70;
  GameStat::FreeSkillPoints = 4;
  GameStat::Day = 12;
  GameStat::MindSet = 2;
  GameStat::mainQuest[5] = 3;
  GameStat::sideQuest[29] = 1;
  GameStat::ItemStat[199] = 1;
  GameStat::UniqueItemsTaken[0] = 77;
  TarnelCore::Item[27] = 4;
  GameStat::WeaponInUse = 12;
  GameStat::WeaponUsing = 2;
  GameStat::SavedSceneName = "Forest";
  GameStat::GoingToPlacePlayer = true;
  TarnelCore::LastEntredDoor = 3;
  // Kept as they are:
  GameStat::CurSeconds = 23 * 3600;
  GameStat::CoinsTotal[1] = 15;
  GameStat::ExpToNextLevel = 400;
  GameStat::Skills[2] = 5;
  GameStat::ActiveHappenings[1] = 1;
  GameStat::PlayerRole = 1;
  GameStat::AllSavedObjectName[0] = "Crate";

  GameStat::ResetGame();

  EXPECT_EQ(GameStat::PlayerHP, 100);
  EXPECT_EQ(GameStat::PlayerMaxWater, 100);
  EXPECT_EQ(GameStat::PlayerLevel, 1);
  EXPECT_EQ(GameStat::CurrentExp, 0);
  EXPECT_EQ(GameStat::FreeSkillPoints, 0);
  EXPECT_EQ(GameStat::Day, 0);
  EXPECT_EQ(GameStat::MindSet, 0);
  EXPECT_EQ(GameStat::mainQuest[5], 0);
  EXPECT_EQ(GameStat::sideQuest[29], 0);
  EXPECT_EQ(GameStat::ItemStat[199], 0);
  EXPECT_EQ(GameStat::UniqueItemsTaken[0], 0);
  EXPECT_EQ(TarnelCore::Item[27], 0);
  EXPECT_EQ(GameStat::WeaponInUse, 0);
  EXPECT_EQ(GameStat::WeaponUsing, 0);
  EXPECT_EQ(GameStat::SavedSceneName, "");
  EXPECT_FALSE(GameStat::GoingToPlacePlayer);
  // The cleared value here is -1, not 0.
  EXPECT_EQ(TarnelCore::LastEntredDoor, -1);

  EXPECT_EQ(GameStat::CurSeconds, 23 * 3600) << "a new game starts at the time of day the last one ended";
  EXPECT_EQ(GameStat::CoinsTotal[1], 15) << "influence spent on the new game stays spent";
  EXPECT_EQ(GameStat::ExpToNextLevel, 400);
  EXPECT_EQ(GameStat::Skills[2], 5);
  EXPECT_EQ(GameStat::ActiveHappenings[1], 1);
  EXPECT_EQ(GameStat::PlayerRole, 1);
  EXPECT_EQ(GameStat::AllSavedObjectName[0], "Crate");
  // The seed depends on the clock, which is not pinned in this test, so only the range 0 to 99 can
  // be checked.
  EXPECT_GE(GameStat::LevelSeed, 0);
  EXPECT_LT(GameStat::LevelSeed, 100);
}

// Goes further than ResetGame, which keeps part of the record. The samples cover an integer, a
// float, a string and two arrays.
TEST_F(GameStatTest, ResetToStartPutsEveryFieldBackToItsDeclaredValue) {
  GameStat::PlayerHP = 3;
  GameStat::ContrlSensetinity = 0.5f;
  GameStat::RegionName = "Desert";
  GameStat::sideQuest[7] = 4;
  GameStat::DialogTexts[2] = "stale";
  GameStat::ResetToStart();
  EXPECT_EQ(GameStat::PlayerHP, 100);
  EXPECT_EQ(GameStat::ContrlSensetinity, 2);
  EXPECT_EQ(GameStat::RegionName, "");
  EXPECT_EQ(GameStat::sideQuest[7], 0);
  EXPECT_EQ(GameStat::DialogTexts[2], "");
}

TEST_F(GameStatTest, LevelSeedFollowsTheClockAndTheRollingCounter) {
  int64_t t;
  ASSERT_TRUE(Time::ParseClock("2026-03-04T05:06:07", t));
  // Sets both inputs before every reset. The counter has to be set again each time because
  // ResetGame advances it, as from 10 to 11 below.
  auto seedAt = [&](int mod) {
    Time::PinClock(t);
    GearBox::RandomMod = mod;
    GameStat::ResetGame();
    return GameStat::LevelSeed;
  };
  // Pinned: the same clock and counter give these seeds on every machine.
  EXPECT_EQ(seedAt(10), 67);
  EXPECT_EQ(GearBox::RandomMod, 11);
  EXPECT_EQ(seedAt(11), 32);
  EXPECT_EQ(seedAt(10), 67) << "same clock, same counter, same seed";
  // At 1000 the next advance gives 0, not 1001.
  GearBox::RandomMod = 1000;
  GearBox::CleanRandom();
  EXPECT_EQ(GearBox::RandomMod, 0) << "the counter wraps after 1000";
}

TEST_F(GameStatTest, ShowMsgForms) {
  struct Case {
    int language;
    const char* expected;
  };
  // Language 0 takes the first text and 1 the second. Language 2 has no text here, so the old line
  // stays, although the timer still goes from 1 to 10.
  for (const Case c : {Case{0, "door"}, Case{1, "дверь"}, Case{2, "old"}}) {
    GameStat::Language = c.language;
    GameStat::MessageLineText = "old";
    GameStat::MessageTimer = 1;
    GameStat::ShowMsg("door", "дверь");
    EXPECT_EQ(GameStat::MessageLineText, c.expected) << "language " << c.language;
    EXPECT_EQ(GameStat::MessageTimer, 10) << "the timer restarts in every language";
  }
  GameStat::Language = 0;
  GameStat::ShowMsg("plain");
  EXPECT_EQ(GameStat::MessageLineText, "plain");
}

TEST_F(GameStatTest, PlatformDetectionTakesTheChosenPlatform) {
  struct Case {
    const char* name;
    int number;
  };
  for (const Case c : {Case{"desktop", 0}, Case{"android", 1}, Case{"touch", 2}, Case{"web", 3}}) {
    // Starts at a number no platform in the table has, so an output left unwritten cannot pass for
    // desktop's 0.
    int n = -1;
    ASSERT_TRUE(Platform::ParsePlatform(c.name, n));
    Platform::SetPlatformNumber(n);
    GameStat::PlatformDetection();
    EXPECT_EQ(GameStat::DetectedPlatform, c.number) << c.name;
  }
  // Puts desktop back, so that tests run later do not inherit the web platform.
  Platform::SetPlatformNumber(0);
}

TEST_F(GameStatTest, BroadcastReachesEveryObjectFromLastToFirst) {
  for (const char* n : {"A", "B", "C"}) GameObject::Create(n)->AddComponent<Listener>();
  // Has no listener, so the broadcast must pass over an object that cannot answer.
  GameObject::Create("Mute");
  Listener::order.clear();
  GameStat::Broadcast("Wave");
  EXPECT_EQ(Listener::order, (std::vector<std::string>{"C", "B", "A"}));
  Listener::order.clear();
  GameStat::Broadcast("WaveNo", 7);
  EXPECT_EQ(Listener::order, (std::vector<std::string>{"C:7", "B:7", "A:7"}));
}

TEST_F(GameStatTest, ABroadcastInsideABroadcastLeavesTheOuterOneWhole) {
  for (const char* n : {"A", "B", "C"}) GameObject::Create(n)->AddComponent<Listener>();
  Listener::order.clear();
  // C hears first; it hides A for an inner broadcast, which then reaches fewer objects.
  Listener::onWave = [](Listener& l) {
    // Without this check, B and A would start inner broadcasts of their own when the outer one
    // reached them.
    if (l.name() != "C") return;
    GameObject::Find("A")->SetActive(false);
    GameStat::Broadcast("Inner");
    // A was created first, so it is object 0 of the scene. It must be active again before the hook
    // returns, because the outer broadcast still has to reach it.
    Engine::ActiveScene()->objects()[0]->SetActive(true);
  };
  GameStat::Broadcast("Wave");
  Listener::onWave = nullptr;
  // The inner call reaches C and B while A is hidden. The outer one then carries on with B and A,
  // so the nested call neither shortened nor restarted its list.
  EXPECT_EQ(Listener::order, (std::vector<std::string>{"C", "inner C", "inner B", "B", "A"}));
}

// The record's table against the record itself: every class-wide field declared in the header is
// registered under its own name, at its own address.
TEST_F(GameStatTest, EveryFieldOfTheRecordIsInItsTable) {
  std::ifstream in(TARNEL_SOURCE_DIR "/game/core/GameStat.h");
  ASSERT_TRUE(in);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Captures the last word before =, { or ;, so "static inline int Day = 0;" gives Day. Ruling out
  // ( before the name keeps functions from matching.
  const std::regex decl(R"(static inline [^;(]*?\b(\w+)\s*(=|\{|;))");
  std::set<std::string> declared;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), decl); it != std::sregex_iterator(); ++it)
    declared.insert((*it)[1]);
  // Guards the comparison: if the pattern stopped matching the header, this reports it directly.
  ASSERT_GT(declared.size(), 50u) << "the header reads as expected";
  std::set<std::string> registered;
  std::set<void*> addresses;
  for (const FieldInfo& f : GameStat::StaticType().fields) {
    // A static field needs no object, which is why Resolve can be given null below. The address
    // check catches a name registered with another field's variable.
    EXPECT_TRUE(f.IsStatic()) << f.name;
    EXPECT_TRUE(registered.insert(f.name).second) << "twice: " << f.name;
    EXPECT_TRUE(addresses.insert(f.Resolve(nullptr)).second) << "shares an address: " << f.name;
  }
  // Works both ways: a declared field left out of the table fails, and so does a registered name
  // the header does not declare.
  EXPECT_EQ(registered, declared);
}

TEST_F(GameStatTest, ThisToPlayerMeasuresAndKeepsTheDistance) {
  GameObject* player = GameObject::Create("Player");
  GameObject* thing = GameObject::Create("Thing");
  thing->transform()->SetPosition(Vector3(3, 4, 0));
  TarnelCore::PlayerT = player->transform();
  // A 3-4-5 triangle: the player stands at the origin, so the distance is exactly 5. The result is
  // also stored in ToPlayer, which is what the call without a player returns.
  EXPECT_FLOAT_EQ(GameStat::ThisToPlayer(thing), 5.f);
  EXPECT_FLOAT_EQ(GameStat::ToPlayer, 5.f);
  TarnelCore::PlayerT = nullptr;
  EXPECT_FLOAT_EQ(GameStat::ThisToPlayer(thing), 5.f) << "no player: the last distance stays";
}

TEST_F(GameStatTest, LoadReadsTheKeyValueStoreInThreeForms) {
  const auto dir = std::filesystem::temp_directory_path() / "tarnel-gamestat-test";
  // Clears what an interrupted earlier run may have left, since stored keys would make the
  // "missing" checks unreliable.
  std::filesystem::remove_all(dir);
  Platform::Options o;
  o.saveDir = dir.string();
  o.addService = false;
  ASSERT_TRUE(Platform::Initialize(o));
  Platform::Store().SetInt("forceSave", 3);
  Platform::Store().SetFloat("volume", 0.5f);
  Platform::Store().SetString("name", "Ада");
  // The type of the second argument selects the form: int, float or string. It also has to match
  // the type the key was stored with.
  EXPECT_EQ(GameStat::Load("forceSave", 0), 3);
  EXPECT_FLOAT_EQ(GameStat::Load("volume", 0.f), 0.5f);
  EXPECT_EQ(GameStat::Load("name", std::string()), "Ада");
  EXPECT_EQ(GameStat::Load("missing", 0), 0);
  EXPECT_FLOAT_EQ(GameStat::Load("missing", 0.f), 0.f);
  EXPECT_EQ(GameStat::Load("missing", std::string()), "");
  // The store is shut down before its directory is deleted, so that it is no longer working on
  // those files.
  Platform::Shutdown();
  std::filesystem::remove_all(dir);
}

}  // namespace
