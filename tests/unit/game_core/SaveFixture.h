/*
 * Gives a save test a private folder, a "Bunker" scene and a captured log, and undoes that shared
 * state afterwards. SetUp points GameStat::LocalFiles at the folder, so what GameStat writes there
 * can be reached by bare file name through Read and Write. GameStat and TarnelCore keep their
 * values in statics that outlive a test. A round trip therefore runs FillDistinct, save, Scramble,
 * load, and a field that still holds its scrambled value was not read.
 */
#pragma once
// A save folder of its own, the debug log captured, and numbered lines that read as "I19" / "S120".
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/platform/Files.h"
#include "game/core/GameCore.h"
#include "game/core/GameStat.h"
#include "game/core/Lang.h"
#include "game/core/TarnelCore.h"

class SaveFixture : public ::testing::Test {
 protected:
  std::filesystem::path dir;
  std::vector<std::string> logs;
  int listener = -1;

  void SetUp() override {
    engine::Debug::SetConsoleOutput(false);
    RegisterGameCoreTypes();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Test name plus process id keeps test processes running side by side out of each other's
    // folder. A killed run can leave a folder behind and its process id can come round again, so
    // the folder is emptied before use.
    dir = std::filesystem::temp_directory_path() /
          ("tarnel-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    GameStat::LocalFiles = dir.string();
    GameStat::DetectedPlatform = 0;
    GameStat::MessageLineText.clear();
    // The callback holds this, so the listener has to be removed in TearDown before the fixture
    // dies. The message arrives as a view and is copied into a string to outlast the call.
    listener =
        engine::Debug::AddListener([this](engine::LogLevel, std::string_view m) { logs.emplace_back(m); });
    // Every line reads as its table and number ("I19", "S1015"), so a test sees which line was shown.
    Lang::Reset();
    for (int n = 0; n < Lang::kTableSize; ++n) {
      Lang::AllTexts[n] = "S" + std::to_string(n);
      Lang::AllTextsConst[n] = "I" + std::to_string(n);
    }
    Lang::LinesInit = Lang::LinesConstInit = true;
    engine::Engine::InstallScene(new engine::Scene("Bunker"));
    // These references are static, so a player set by an earlier test in the same process would
    // otherwise still be there.
    TarnelCore::Player = nullptr;
    TarnelCore::PlayerT = nullptr;
  }
  void TearDown() override {
    // A test that stops at a failed ASSERT skips its own clearing of the fault. The fault callback
    // may also refer to locals of that test, so it must not stay installed.
    engine::Files::SetAtomicWriteFault(nullptr);
    engine::Debug::RemoveListener(listener);
    engine::Engine::InstallScene(nullptr);
    Lang::Reset();
    GameStat::LocalFiles.clear();
    std::filesystem::remove_all(dir);
  }

  std::string PathOf(const char* name) const { return (dir / name).string(); }
  std::string Read(const char* name) const {
    // An unreadable file gives a marker text, so a comparison fails with a clear message instead
    // of an exception.
    return engine::Files::ReadFile(PathOf(name)).value_or("<missing>");
  }
  void Write(const char* name, const std::string& text) const {
    // A failed ASSERT leaves only this helper; the calling test is marked failed but runs on.
    ASSERT_TRUE(engine::Files::WriteFileAtomic(PathOf(name), text));
  }
  bool Logged(std::string_view part) const {
    for (const std::string& l : logs)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
  // Every saved field set to a value of its own, so a field read into the wrong place shows.
  static void FillDistinct() {
    GameStat::PlayerHP = 57.5f;
    // One digit more than the seven a save keeps, so it is written as 12.34568; 1e7f below covers
    // the exponent form.
    GameStat::PlayerMP = 12.345678f;
    GameStat::PlayerMaxHP = 150;
    GameStat::PlayerMaxMP = 1e7f;
    GameStat::PlayerRole = 1;
    GameStat::MindSet = 2;
    GameStat::CurSeconds = 43210.5f;
    GameStat::Day = 3;
    GameStat::FreeSkillPoints = 4;
    GameStat::PlayerLevel = 5;
    GameStat::PlayerFood = 66.5f;
    GameStat::PlayerMaxFood = 100;
    GameStat::PlayerWater = 0.25f;
    GameStat::PlayerMaxWater = 90;
    GameStat::CurrentExp = 17;
    GameStat::ExpToNextLevel = 125;
    GameStat::LevelSeed = 42;
    // The ranges do not overlap: mainQuest holds 1 to 30 and sideQuest 100 to 129, so swapped
    // tables or a shifted index show up.
    for (int i = 0; i < 30; ++i) GameStat::mainQuest[i] = i + 1, GameStat::sideQuest[i] = 100 + i;
    for (int i = 0; i < 100; ++i) TarnelCore::Item[i] = 200 + i;
    for (int i = 0; i < 10; ++i) GameStat::Skills[i] = 300 + i, GameStat::ActiveHappenings[i] = i % 2;
    for (int i = 0; i < 200; ++i) GameStat::ItemStat[i] = i % 3, GameStat::UniqueItemsTaken[i] = 1000 + i;
    for (int i = 0; i < 100; ++i) {
      // The axes differ from each other: entry 99 is 49.5, -99, 99.25.
      GameStat::AllSavedObjectPosition[i] = {i * 0.5f, -i, i + 0.25f};
      GameStat::AllSavedObjectRotation[i] = {i, 360 - i, 90};
      GameStat::AllSavedHP[i] = 100 - i;
      // Entries 0, 4, 8 and so on are empty, which checks that an empty name keeps its place
      // between its neighbours.
      GameStat::AllSavedObjectName[i] = i % 4 ? "Crate" + std::to_string(i) : "";
    }
  }
  // Everything different again.
  static void Scramble() {
    GameStat::PlayerHP = GameStat::PlayerMP = GameStat::PlayerMaxHP = GameStat::PlayerMaxMP = 1;
    GameStat::PlayerFood = GameStat::PlayerMaxFood = GameStat::PlayerWater = GameStat::PlayerMaxWater = 1;
    GameStat::CurSeconds = 1;
    GameStat::PlayerRole = GameStat::MindSet = GameStat::Day = GameStat::FreeSkillPoints = 9;
    GameStat::PlayerLevel = GameStat::CurrentExp = GameStat::ExpToNextLevel = GameStat::LevelSeed = 9;
    GameStat::mainQuest.fill(-1);
    GameStat::sideQuest.fill(-1);
    TarnelCore::Item.fill(-1);
    GameStat::Skills.fill(-1);
    GameStat::ItemStat.fill(-1);
    GameStat::UniqueItemsTaken.fill(-1);
    GameStat::ActiveHappenings.fill(-1);
    GameStat::AllSavedObjectPosition.fill({-7, -7, -7});
    GameStat::AllSavedObjectRotation.fill({-7, -7, -7});
    GameStat::AllSavedHP.fill(-7);
    GameStat::AllSavedObjectName.fill("Moved");
    TarnelCore::PlayerSetP1 = {0, 0, 0};
  }
};
