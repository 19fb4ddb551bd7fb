#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../platform/TestServer.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Web.h"
#include "game/core/GameCore.h"
#include "game/core/GameStat.h"
#include "game/core/Lang.h"
#include "game/core/LangDependent.h"

using namespace engine;

namespace {

class LangTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Debug::SetConsoleOutput(false);
    RegisterGameCoreTypes();
    folder_ = std::filesystem::temp_directory_path() /
              ("tarnel-lang-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_);
    savedData_ = Application::dataPath;
    Application::dataPath = folder_.string();
    Lang::Reset();
    Lang::TextServer.clear();
    GameStat::Language = 0;
    GameStat::DetectedPlatform = Platform::Desktop;
    listener_ = Debug::AddListener([this](LogLevel, std::string_view m) { log_.emplace_back(m); });
  }
  void TearDown() override {
    Debug::RemoveListener(listener_);
    Web::Client().CancelAll();
    Lang::Reset();
    Lang::TextServer.clear();
    GameStat::Language = 0;
    GameStat::DetectedPlatform = Platform::Desktop;
    Application::dataPath = savedData_;
    std::filesystem::remove_all(folder_);
  }
  void Write(const char* name, const std::string& text) {
    std::ofstream(folder_ / name, std::ios::binary) << text;
  }
  int LogsContaining(const std::string& part) const {
    int n = 0;
    for (const auto& l : log_) n += l.find(part) != std::string::npos;
    return n;
  }

  std::filesystem::path folder_;
  std::string savedData_;
  std::vector<std::string> log_;
  int listener_ = 0;
};

// The three rules of caching, each as a story file, the reads it takes and what line N gives.
TEST_F(LangTest, CachingRules) {
  struct Case {
    const char* name;
    std::string file;
    int line;
    std::vector<int> languagesRead;  // the file is cached once per entry, in this language
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"upper of two equal numbers wins", "5|A|B\n5|C|D", 5, {0}, "A"},
      {"order of lines does not matter", "9|x|y\n5|A|B\n1|p|q", 5, {1}, "B"},
      {"an empty text sticks through a language switch", "7||Russian seven", 7, {0, 1}, ""},
      {"a text replaces an earlier one on a new read", "7|English|Russian", 7, {0, 1}, "Russian"},
      {"blanks around the number are allowed", " 12 \t|twelve|двенадцать", 12, {1}, "двенадцать"},
      {"a carriage return stays in the last column", "3|a|b\r", 3, {1}, "b\r"},
      {"numbers at both ends of the table", "0|zero|ноль\n9999|last|конец", 9999, {0}, "last"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Lang::Reset();
    Write(Lang::kStoryFile, c.file);
    for (int language : c.languagesRead) {
      GameStat::Language = language;
      Lang::InitalizeLocal(false);
    }
    EXPECT_EQ(Lang::Translate(c.line), c.expected);
    EXPECT_TRUE(Lang::HasText(c.line));
  }
}

TEST_F(LangTest, StoryTableIsReadOnceOnFirstUse) {
  Write(Lang::kStoryFile, "5|before|до");
  EXPECT_EQ(Lang::Translate(5), "before");
  EXPECT_TRUE(Lang::LinesInit);
  Write(Lang::kStoryFile, "5|after|после");
  EXPECT_EQ(Lang::Translate(5), "before");  // no re-read until a language switch
  EXPECT_FALSE(Lang::LinesConstInit);
}

// Interface line 0 says how many languages exist; the switch cycles through them and reads both files.
TEST_F(LangTest, SwitchingCyclesThroughTheLanguagesOfLineZero) {
  Write(Lang::kInterfaceFile, "0|English|Русский\n3|Back|Назад");
  Write(Lang::kStoryFile, "5|Water|Вода");
  EXPECT_EQ(Lang::TranslateCons(3), "Back");
  EXPECT_EQ(Lang::DetectedLangs, 2);
  std::vector<int> seen;
  std::vector<std::string> story, interface;
  for (int i = 0; i < 3; ++i) {
    Lang::SwitchLanguage();
    seen.push_back(GameStat::Language);
    story.push_back(Lang::Translate(5));
    interface.push_back(Lang::TranslateCons(3));
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 0, 1}));
  EXPECT_EQ(story, (std::vector<std::string>{"Вода", "Water", "Вода"}));
  EXPECT_EQ(interface, (std::vector<std::string>{"Назад", "Back", "Назад"}));
  // A language number beyond the known ones (an old settings file) goes back to 0.
  GameStat::Language = 5;
  Lang::SwitchLanguage();
  EXPECT_EQ(GameStat::Language, 0);
}

// A level that shows no interface line before the switch (the debriefing) still switches: the switch
// reads the interface file's language count itself.
TEST_F(LangTest, SwitchingBeforeAnyInterfaceLineWasReadStillSwitches) {
  Write(Lang::kInterfaceFile, "0|English|Русский");
  Write(Lang::kStoryFile, "5|Water|Вода");
  EXPECT_EQ(Lang::Translate(5), "Water");
  Lang::SwitchLanguage();
  EXPECT_EQ(GameStat::Language, 1);
  EXPECT_EQ(Lang::Translate(5), "Вода");
}

// Every malformed line is skipped with one warning that names the file and its line; the rest is read.
TEST_F(LangTest, MalformedLinesAreSkippedAndNamed) {
  Write(Lang::kInterfaceFile,
        "0|English|Русский\n"                  // 1
        "x|bad|плохо\n"                        // 2 not a number
        "10000|far|далеко\n"                   // 3 outside the table
        "-1|minus|минус\n"                     // 4 outside the table
        "4|only English\n"                     // 5 no column for language 1
        "|empty number|пусто\n"                // 6 not a number
        "99999999999999999999|huge|огромно\n"  // 7 outside the table
        "8|fine|хорошо\n"
        "");  // 9: the empty last line of a file that ends with a line break
  GameStat::Language = 1;
  EXPECT_EQ(Lang::TranslateCons(8), "хорошо");
  EXPECT_EQ(Lang::TranslateCons(4), "");
  EXPECT_FALSE(Lang::HasTextCons(4));
  for (int line : {2, 3, 4, 5, 6, 7, 9})
    EXPECT_EQ(LogsContaining("ConstatntLang.txt:" + std::to_string(line) + ":"), 1) << "line " << line;
  EXPECT_EQ(LogsContaining("ConstatntLang.txt:1:") + LogsContaining("ConstatntLang.txt:8:"), 0);
}

TEST_F(LangTest, NumbersOutsideTheTableGiveNothing) {
  Write(Lang::kStoryFile, "0|zero|ноль");
  for (int n : {-1, -100000, Lang::kTableSize, 1 << 30}) {
    EXPECT_EQ(Lang::Translate(n), "");
    EXPECT_EQ(Lang::TranslateCons(n), "");
    EXPECT_FALSE(Lang::HasText(n));
  }
}

// A missing file is one log line and leaves the table alone (it must not cache the other file's lines).
TEST_F(LangTest, MissingFileIsOneLogLineAndKeepsTheTable) {
  Write(Lang::kInterfaceFile, "0|English|Русский\n5|Interface five|Пять");
  EXPECT_EQ(Lang::TranslateCons(5), "Interface five");
  EXPECT_EQ(Lang::Translate(5), "");
  EXPECT_FALSE(Lang::HasText(5));
  EXPECT_EQ(LogsContaining("Text file missing"), 1);
  EXPECT_EQ(Lang::Translate(5), "");
  EXPECT_EQ(LogsContaining("Text file missing"), 1);
}

TEST_F(LangTest, TouchBuildTextsArriveWithTheFetch) {
  Write(Lang::kStoryFile, "5|Fetched|Получено");
  Write(Lang::kInterfaceFile, "0|English|Русский\n2|Version |Версия ");
  for (int platform : {Platform::Android, Platform::Touch, Platform::WebPlayer}) {
    SCOPED_TRACE(platform);
    Lang::Reset();
    log_.clear();
    GameStat::DetectedPlatform = platform;
    Lang::FetchTexts();
    EXPECT_EQ(Lang::Translate(5), "");  // nothing read from the folder on these builds
    EXPECT_FALSE(Lang::HasText(5));
    EXPECT_TRUE(Web::Client().Wait(5));
    EXPECT_EQ(Lang::Translate(5), "Fetched");
    EXPECT_EQ(Lang::TranslateCons(2), "Version ");
    EXPECT_EQ(Lang::DetectedLangs, 2);
    EXPECT_EQ(LogsContaining("File found: Lang.txt"), 1);
    EXPECT_EQ(LogsContaining("File found: ConstatntLang.txt"), 1);
  }
  // The desktop starts no fetch: it reads on first use.
  GameStat::DetectedPlatform = Platform::Desktop;
  Lang::FetchTexts();
  EXPECT_EQ(Web::Client().Pending(), 0u);
}

TEST_F(LangTest, FailedFetchKeepsTheTables) {
  GameStat::DetectedPlatform = Platform::Android;
  Write(Lang::kStoryFile, "5|old|старое");
  GameStat::GetTextFromFile(Lang::kStoryFile);
  ASSERT_TRUE(Web::Client().Wait(5));
  std::filesystem::remove(folder_ / Lang::kStoryFile);
  GameStat::GetTextFromFile(Lang::kStoryFile);
  ASSERT_TRUE(Web::Client().Wait(5));
  EXPECT_EQ(LogsContaining("No file"), 1);
  EXPECT_EQ(Lang::Translate(5), "old");
}

// With a server configured the files come over the web, bounded; an error page is never cached.
TEST_F(LangTest, FetchFromATextServer) {
  TestServer server([](int fd, const std::string& path, TestServer& s) {
    if (path == "/texts/Lang.txt")
      s.Send(fd, TestServer::Answer(200, "OK", "5|From the server|С сервера"));
    else
      s.Send(fd, TestServer::Answer(404, "Not Found", "0|Not Found|Нет"));
  });
  GameStat::DetectedPlatform = Platform::WebPlayer;
  Lang::TextServer = server.Url("/texts");
  Lang::FetchTexts();
  ASSERT_TRUE(Web::Client().Wait(10));
  EXPECT_EQ(Lang::Translate(5), "From the server");
  EXPECT_FALSE(Lang::HasTextCons(0));
  EXPECT_EQ(Lang::DetectedLangs, 1);
  EXPECT_EQ(LogsContaining("ConstatntLang.txt not fetched"), 1);
  // A name that could leave the folder is not requested at all.
  GameStat::GetTextFromFile("../secret.txt");
  EXPECT_EQ(Web::Client().Pending(), 0u);
}

TEST_F(LangTest, SystemLanguagePicksRussianForItsNeighbours) {
  const std::vector<std::pair<const char*, int>> cases = {{"ru", 1}, {"uk", 1}, {"be", 1},
                                                          {"en", 0}, {"de", 0}, {"", 0}};
  for (auto [system, expected] : cases) {
    GameStat::Language = 0;
    Lang::LanguageFromSystem(system);
    EXPECT_EQ(GameStat::Language, expected) << system;
  }
  GameStat::Language = 1;  // any other system language keeps the current one
  Lang::LanguageFromSystem("fr");
  EXPECT_EQ(GameStat::Language, 1);
}

TEST_F(LangTest, LangDependentShowsOnlyTheCurrentLanguage) {
  auto* scene = new Scene("Test");
  Engine::InstallScene(scene);
  GameObject* en = scene->CreateObject("SignEnglish");
  GameObject* ru = scene->CreateObject("SignRussian");
  GameObject* holder = scene->CreateObject("Holder");
  auto* dep = holder->AddComponent<LangDependent>();
  dep->AllLocalizedObjects = {{en, 0}, {ru, 1}, {nullptr, 1}};
  GameStat::Language = 1;
  dep->Start();
  EXPECT_FALSE(en->activeSelf());
  EXPECT_TRUE(ru->activeSelf());
  GameStat::Language = 0;
  dep->Start();
  EXPECT_TRUE(en->activeSelf());
  EXPECT_FALSE(ru->activeSelf());
  Engine::InstallScene(nullptr);
}

}  // namespace
