/*
 * Pins down the text of the save, progress and settings files by writing them through GameStat,
 * then checking the raw text and the values read back. A save is a row of fields split by '@',
 * with each value inside a field closed by '|', and its last field is a SHA-256 digest of
 * everything before the last '@'. The settings file is plain values without a digest. Tests that
 * damage a save either leave the digest wrong, to check the refusal by digest, or renew it with
 * Redigest, so that the shape of the text decides. Loading works on statics, so tests overwrite
 * them between writing and reading.
 */
#include <openssl/sha.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "engine/core/Application.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Platform.h"
#include "game/core/GearBox.h"
#include "game/core/SaveText.h"
#include "tests/unit/game_core/SaveFixture.h"

using namespace engine;

namespace {

using Saves = SaveFixture;

// Throws when there is no field n, so a text with too few fields fails the test instead of reading
// past the end.
std::string Field(const std::string& text, size_t n) {
  return std::string(SaveText::Split(text, '@').at(n));
}
// Zero or a negative n gives an empty string.
std::string Repeat(const char* s, int n) {
  std::string out;
  while (n-- > 0) out += s;
  return out;
}
// The file with its digest made right again, for texts edited on purpose.
std::string Redigest(std::string text) {
  // Drops the last '@' and the old digest behind it; the text must contain an '@'. The new digest
  // then covers exactly what is left.
  text.resize(text.rfind('@'));
  return text + "@" + GearBox::sha256(text);
}

// Seven significant digits are kept, so 12.345678 becomes 12.34568. The table fixes both edges of
// plain notation: 9999999 and 0.0001 are written out, while 1e7 and 1e-6 switch to an exponent of
// at least two digits. Values that are not finite still give a readable number: NaN becomes 0 and
// infinity the largest float.
TEST(SaveNumbers, GeneralFormatWithSevenDigitsWhateverTheValue) {
  struct Case {
    float value;
    const char* text;
  };
  const Case cases[] = {{57.5f, "57.5"},      {12.345678f, "12.34568"},
                        {1e7f, "1E+07"},      {1e-6f, "1E-06"},
                        {100, "100"},         {0, "0"},
                        {-3, "-3"},           {0.0001f, "0.0001"},
                        {9999999, "9999999"}, {-2.25f, "-2.25"},
                        {std::nanf(""), "0"}};
  for (const Case& c : cases) EXPECT_EQ(SaveText::Number(c.value), c.text) << c.value;
  EXPECT_EQ(SaveText::Number(std::numeric_limits<float>::infinity()), "3.402823E+38") << "still readable";
}

// The whole text has to be a number, so a leading space or a trailing letter is refused. Words
// such as "inf" are refused too, and so is 1E+39, which is beyond the float range.
TEST(SaveNumbers, ReadWithPointOrCommaAndNothingElse) {
  struct Case {
    const char* text;
    bool ok;
    float value;
  };
  const Case cases[] = {{"57.5", true, 57.5f},  {"57,5", true, 57.5f}, {"1E+07", true, 1e7f},
                        {"1E-06", true, 1e-6f}, {"-0", true, 0},       {"", false, 0},
                        {"abc", false, 0},      {"1.5x", false, 0},    {" 1", false, 0},
                        {"inf", false, 0},      {"nan", false, 0},     {"1E+39", false, 0}};
  for (const Case& c : cases) {
    // The value is compared only after a successful read, so the test fixes nothing about v for
    // refused text.
    float v = -1;
    EXPECT_EQ(SaveText::ReadFloat(c.text, v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_FLOAT_EQ(v, c.value) << c.text;
    }
  }
  int i = 0;
  // Exponent form is fine for an integer as long as the value is whole and fits: 1E+07 gives
  // 10000000, while 3E+09 is above 2147483647.
  EXPECT_TRUE(SaveText::ReadInt("1E+07", i));
  EXPECT_EQ(i, 10000000);
  EXPECT_FALSE(SaveText::ReadInt("2.5", i)) << "an integer field holds whole numbers only";
  EXPECT_FALSE(SaveText::ReadInt("3E+09", i)) << "beyond int";
  EXPECT_EQ(SaveText::Text("a|b@c"), "a_b_c") << "a name cannot cut the file apart";
}

TEST_F(Saves, WritesTheFieldsInTheirOrderAndReadsEveryOneBack) {
  FillDistinct();
  GameObject* player = GameObject::Create("FPSController");
  // The position lands in field 0 between PlayerMaxMP and PlayerRole, and its z of 1e-6 checks the
  // exponent form for coordinates.
  player->transform()->SetPosition(Vector3(1.5f, -2.25f, 1e-6f));
  TarnelCore::Player = player;
  // No hub component runs in this scene, so both references are set by hand.
  TarnelCore::PlayerT = player->transform();

  GameStat::SaveGame();
  const std::string text = Read(GameStat::kSaveFile);
  EXPECT_EQ(GameStat::MessageLineText, "I19");
  // Sixteen data fields, 0 to 15, and the digest as field 16.
  ASSERT_EQ(SaveText::Split(text, '@').size(), 17u);
  EXPECT_EQ(Field(text, 0),
            "Bunker|57.5|12.34568|150|1E+07|1.5|-2.25|1E-06|1|2|43210.5|3|4|5|66.5|100|0.25|90|17|125|42|");
  EXPECT_EQ(Field(text, 1).substr(0, 9), "30|29|28|") << "arrays go last entry first";
  EXPECT_EQ(Field(text, 8).substr(0, 10), "49.5|49|48") << "x of the saved positions, entry 99 first";
  EXPECT_EQ(Field(text, 15).substr(0, 16), "Crate99|Crate98|");
  EXPECT_EQ(text.find('\n'), std::string::npos);

  // This also zeroes PlayerSetP1, so the saved position checked below can only come from the file.
  Scramble();
  GameStat::LoadGame();  // the level "Bunker" does not exist here; the fields are read all the same
  EXPECT_TRUE(Logged("Save file are ok. Loading..."));
  EXPECT_EQ(GameStat::PlayerHP, 57.5f);
  EXPECT_EQ(GameStat::SavedSceneName, "Bunker");
  EXPECT_EQ(TarnelCore::PlayerSetP1, Vector3(1.5f, -2.25f, 1e-6f));
  EXPECT_EQ(GameStat::AllSavedObjectName[0], "") << "an empty name stays empty";
  EXPECT_FALSE(GameStat::GoingToPlacePlayer) << "no such level: nobody is placed";
  // Every field back: the same state writes the same text.
  GameStat::BuildSaveText();
  // The reloaded PlayerMP comes from the text 12.34568 and need not equal 12.345678f, but it
  // formats to the same seven digits. The scene and the player's position have not changed either,
  // so the whole text can match, digest included.
  EXPECT_EQ(GameStat::SaveFileText, text);
}

TEST_F(Saves, OneQuestWritesTwentyNineZerosThenItsState) {
  GameStat::mainQuest.fill(0);
  GameStat::mainQuest[0] = 3;
  GameStat::BuildSaveText();
  // Entry 0 is written last, so its 3 follows the zeros of entries 29 down to 1.
  EXPECT_EQ(Field(GameStat::SaveFileText, 1), Repeat("0|", 29) + "3|");
}

TEST_F(Saves, TheDigestIsSha256OfTheTextBeforeTheLastSeparator) {
  // Fixed by `printf '%s' TEXT | sha256sum`.
  EXPECT_EQ(GearBox::sha256("Tarnel|57.5|"),
            "c51e49a57445a466c6b6e9c7e1533b3010f9631437790aae31960c9b353ccb26");
  // A character above 127 counts as one "?", one beyond U+FFFF as two, a stray byte as one.
  const char* folded = "3233b98c45796fb5c754561173b8772bf699ae9ac3e1ae25425fa05e34824c99";  // "???|??|"
  EXPECT_EQ(GearBox::sha256("Дом|😀|"), folded);
  // Here 0xff, 0xfe and the lead byte 0xd0 without its second byte are three stray bytes, and the
  // escaped emoji is well formed. The folded text is the same, and so is the digest.
  EXPECT_EQ(GearBox::sha256("\xff\xfe\xd0|\xf0\x9f\x98\x80|"), folded);

  FillDistinct();
  GameStat::SaveGame();
  const std::string text = Read(GameStat::kSaveFile);
  const size_t cut = text.rfind('@');
  unsigned char md[SHA256_DIGEST_LENGTH];
  // OpenSSL hashes the raw bytes as an independent check. That agrees with GearBox::sha256 because
  // this save holds only ASCII, where nothing is folded.
  SHA256(reinterpret_cast<const unsigned char*>(text.data()), cut, md);
  // 64 hex digits and a terminator. Each snprintf writes two digits and a zero, which the next
  // round overwrites.
  char hex[65];
  for (int i = 0; i < 32; ++i) std::snprintf(hex + 2 * i, 3, "%02x", md[i]);
  EXPECT_EQ(text.substr(cut + 1), hex);
  EXPECT_TRUE(GameStat::HashCheck(GameStat::kSaveFile));
  EXPECT_EQ(GameStat::SaveFileHash, hex);
}

TEST_F(Saves, ADigestChangedInOneHexDigitReadsNothing) {
  FillDistinct();
  GameStat::SaveGame();
  std::string text = Read(GameStat::kSaveFile);
  // The fifth character from the end lies inside the 64 digits of the digest, so the data before
  // it stays as written.
  char& digit = text[text.size() - 5];
  // Choosing between 0 and 1 makes sure the digit changes and is still a hex digit.
  digit = digit == '0' ? '1' : '0';
  Write(GameStat::kSaveFile, text);
  Scramble();
  // The name is static and could still hold a level from an earlier load, which would hide that
  // this load found none.
  GameStat::SavedSceneName.clear();
  // Saving has already logged messages; the checks below are about the load alone.
  logs.clear();

  GameStat::LoadGame();
  EXPECT_FALSE(Logged("Save file are ok"));
  EXPECT_EQ(GameStat::PlayerHP, 1) << "nothing was read";
  EXPECT_EQ(GameStat::mainQuest[0], -1);
  EXPECT_EQ(Engine::ActiveScene()->name(), "Bunker") << "no saved level: the running one stays";
  EXPECT_FALSE(GameStat::GoingToPlacePlayer);
  EXPECT_TRUE(Logged("the running level stays"));
  EXPECT_FALSE(GameStat::HashCheck(GameStat::kSaveFile));
  EXPECT_FALSE(GameStat::HashCheckText("no separator at all"));
}

// The nine fields are data fields 0 to 7 and the digest. The load must accept this shorter form
// and leave the tables from field 8 on alone.
TEST_F(Saves, AnOldSaveOfNineFieldsKeepsTheSavedObjectTables) {
  FillDistinct();
  GameStat::BuildSaveText();
  const auto fields = SaveText::Split(GameStat::SaveFileText, '@');
  std::string old;
  for (int i = 0; i < 8; ++i) old += std::string(fields[i]) + "@";
  // The loop leaves an '@' at the end. It has to go before hashing, because the digest covers the
  // text up to, but not including, the last separator.
  old.pop_back();
  Write(GameStat::kSaveFile, old + "@" + GearBox::sha256(old));
  Scramble();

  GameStat::LoadGame();
  EXPECT_TRUE(Logged("Save file are ok"));
  EXPECT_EQ(GameStat::PlayerHP, 57.5f);
  EXPECT_EQ(GameStat::ActiveHappenings[1], 1) << "field 7 is read";
  EXPECT_EQ(GameStat::AllSavedObjectName[5], "Moved") << "the tables keep their values";
  EXPECT_EQ(GameStat::AllSavedHP[5], -7);
  EXPECT_EQ(GameStat::AllSavedObjectPosition[5], Vector3(-7, -7, -7));
}

TEST_F(Saves, AFileOfAnotherShapeChangesNothing) {
  FillDistinct();
  GameStat::BuildSaveText();
  const std::string good = GameStat::SaveFileText;
  // Rebuilds the good text with field n replaced. The digest field is copied unchanged and no
  // longer fits, which is why the check through the file further down needs Redigest.
  auto withField = [&](size_t n, const std::string& value) {
    auto f = SaveText::Split(good, '@');
    std::string out;
    for (size_t i = 0; i < f.size(); ++i) out += (i ? "@" : "") + (i == n ? value : std::string(f[i]));
    return out;
  };
  struct Case {
    const char* what;
    std::string text;
  };
  const Case cases[] = {
      {"ten fields", good.substr(0, good.rfind('@')) + "@1|@" + GameStat::SaveFileHash},
      {"a quest short", withField(1, Repeat("0|", 29))},
      {"a quest too many", withField(1, Repeat("0|", 31))},
      {"no closing bar", withField(4, Repeat("0|", 9) + "0")},
      {"a word for an item", withField(3, "x|" + Repeat("0|", 99))},
      {"half an integer", withField(2, "2.5|" + Repeat("0|", 29))},
      {"a bad coordinate", withField(10, "-|" + Repeat("0|", 99))},
      {"empty", ""},
  };
  for (const Case& c : cases) {
    // Fresh marker values for every case, so one case cannot hide what another changed.
    Scramble();
    EXPECT_FALSE(GameStat::ReadSaveText(c.text)) << c.what;
    // PlayerHP sits in field 0, ahead of the fields that withField damages. It would change if
    // values were stored while parsing went on, so the text has to be checked in full first.
    EXPECT_EQ(GameStat::PlayerHP, 1) << c.what << ": no partial read";
    EXPECT_EQ(GameStat::mainQuest[0], -1) << c.what;
  }
  // Through the file, with a digest that holds: logged, nothing read.
  Write(GameStat::kSaveFile, Redigest(cases[1].text));
  Scramble();
  GameStat::LoadGame();
  EXPECT_TRUE(Logged("unknown shape"));
  EXPECT_EQ(GameStat::PlayerHP, 1);
}

TEST_F(Saves, ProgressFileKeepsTheCoinsBehindItsDigest) {
  for (int i = 0; i < 20; ++i) GameStat::CoinsTotal[i] = i * 7;
  GameStat::SaveCoins();
  const std::string text = Read(GameStat::kProgressFile);
  // Entry 19 comes first: 19 * 7 is 133, then 126, and the cut at ten characters falls inside 119.
  EXPECT_EQ(Field(text, 0).substr(0, 10), "133|126|11");
  GameStat::CoinsTotal.fill(0);
  GameStat::LoadCoins();
  EXPECT_EQ(GameStat::CoinsTotal[19], 133);
  EXPECT_EQ(GameStat::CoinsTotal[1], 7);
  EXPECT_TRUE(Logged("Progress file are ok. Loading..."));

  std::string bad = text;
  // The first counter now reads 933 instead of 133. The digest no longer fits, so the zeros filled
  // in below must survive the load.
  bad[0] = '9';  // the counters edited by hand
  Write(GameStat::kProgressFile, bad);
  GameStat::CoinsTotal.fill(0);
  GameStat::LoadCoins();
  EXPECT_EQ(GameStat::CoinsTotal[19], 0);
}

TEST_F(Saves, SettingsFile) {
  struct Case {
    const char* what;
    const char* text;  // nullptr: no file
    float sensitivity;
    int language;
    bool invert = false;  // what was set before the read stays unless the file has it
  };
  const Case cases[] = {
      {"both values", "3.5|1|", 3.5f, 1},
      {"sensitivity 0 gives 2", "0|1|", 2, 1},
      {"only a sensitivity keeps the language", "4|", 4, 7},
      {"a comma from another locale", "2,5|0|", 2.5f, 0},
      {"a bad sensitivity keeps both", "x|1|", 5, 7},
      {"a bad language is left alone", "3|-1|", 3, 7},
      {"no file", nullptr, 5, 7},
      {"with the inverted look", "3|1|1|", 3, 1, true},
      {"inverted look off again", "3|1|0|", 3, 1, false},
      {"a bad inverted look keeps the old one", "3|1|x|", 3, 1, false},
  };
  for (const Case& c : cases) {
    // The file of the previous case has to go, or the case without a file would read it.
    std::filesystem::remove(PathOf(GameStat::kSettingsFile));
    if (c.text) Write(GameStat::kSettingsFile, c.text);
    // 5 and 7 are not used as values in the table's files, so a result of 5 or 7 means the old
    // setting was kept.
    GameStat::ContrlSensetinity = 5;
    GameStat::Language = 7;
    GameStat::InvertLook = false;
    GameStat::LoadStatisics();
    EXPECT_EQ(GameStat::ContrlSensetinity, c.sensitivity) << c.what;
    EXPECT_EQ(GameStat::Language, c.language) << c.what;
    EXPECT_EQ(GameStat::InvertLook, c.invert) << c.what;
  }
  std::filesystem::remove(PathOf(GameStat::kSettingsFile));
  GameStat::ContrlSensetinity = 0;
  GameStat::LoadStatisics();
  EXPECT_EQ(GameStat::ContrlSensetinity, 2) << "0 becomes 2 without a file too";

  GameStat::ContrlSensetinity = 2.5f;
  GameStat::Language = 1;
  GameStat::InvertLook = true;
  GameStat::SaveGameSettings();
  EXPECT_EQ(Read(GameStat::kSettingsFile), "2.5|1|1|");
  // The flag is static and SetUp does not reset it, so it is put back for the tests that follow.
  GameStat::InvertLook = false;
}

TEST_F(Saves, ContinuingOpensTheSavedLevelAndPlacesThePlayerThere) {
  // A level of its own in a data folder of its own.
  const std::string oldData = Application::dataPath;
  Application::dataPath = (dir / "data").string();
  std::filesystem::create_directories(dir / "data" / "scenes");
  // The level puts its player at the origin, so the position checked at the end can only come from
  // the save. Its TarnelCore object is what places the player once the level is up.
  Write("data/scenes/Vault.json",
        R"({"objects": [{"name": "Core", "components": [{"type": "TarnelCore"}]},
                       {"name": "FPSController", "position": [0, 0, 0]}]})");
  // A save takes its level name from the active scene, so this name has to match the file
  // Vault.json.
  Engine::InstallScene(new Scene("Vault"));
  GameObject* player = GameObject::Create("FPSController");
  player->transform()->SetPosition(Vector3(4, 1, -8));
  TarnelCore::Player = player;
  TarnelCore::PlayerT = player->transform();
  FillDistinct();
  GameStat::SaveGame();

  // Loading starts from a different scene, so finding "Vault" active afterwards proves that the
  // level was opened.
  Engine::InstallScene(new Scene("Men"));
  TarnelCore::Player = nullptr;
  Scramble();
  GameStat::LoadGame();
  ASSERT_EQ(Engine::ActiveScene()->name(), "Vault");
  ASSERT_TRUE(TarnelCore::PlayerT);
  EXPECT_EQ(TarnelCore::PlayerT->position(), Vector3(4, 1, -8));
  EXPECT_FALSE(GameStat::GoingToPlacePlayer) << "the hub placed the player and cleared the request";
  Application::dataPath = oldData;
}

TEST_F(Saves, TheWebPlayerFlushesItsStoreAfterEveryFile) {
  Platform::Options o;
  o.saveDir = (dir / "store").string();
  o.addService = false;
  ASSERT_TRUE(Platform::Initialize(o));
  // The desktop run comes first and shows that the key is absent, so the key found later comes
  // from the web player's save.
  GameStat::DetectedPlatform = Platform::Desktop;
  GameStat::SaveGameSettings();
  EXPECT_FALSE(Platform::Store().HasKey("forceSave"));
  GameStat::DetectedPlatform = Platform::WebPlayer;
  GameStat::SaveGameSettings();
  EXPECT_TRUE(Platform::Store().HasKey("forceSave"));
  EXPECT_FALSE(Platform::Store().Dirty()) << "and the store is written out";
  Platform::Shutdown();
}

TEST_F(Saves, WithoutAFolderFromTheInterfaceThePersistentFolderServes) {
  const std::string old = Application::persistentDataPath;
  Application::persistentDataPath = (dir / "persistent").string();
  std::filesystem::create_directories(Application::persistentDataPath);
  // SetUp had filled this in; an empty folder is what makes GameStat fall back to
  // persistentDataPath.
  GameStat::LocalFiles.clear();
  GameStat::SaveGameSettings();
  EXPECT_TRUE(std::filesystem::exists(dir / "persistent" / GameStat::kSettingsFile));
  EXPECT_TRUE(Logged("Saved to: " + Application::persistentDataPath + "/GameSettings.lss"));
  Application::persistentDataPath = old;
}

// A Russian desktop writes 57,5 with printf; the files must not follow it.
TEST_F(Saves, NumbersStayTheSameUnderACommaLocale) {
  const auto locales = dir / "locales";
  std::filesystem::create_directories(locales);
  const std::string make =
      "localedef -i ru_RU -f UTF-8 " + (locales / "ru_RU.UTF-8").string() + " >/dev/null 2>&1";
  // A system without localedef or its sources cannot build the locale, so the test is skipped
  // instead of failing.
  if (std::system(make.c_str()) != 0)
    GTEST_SKIP() << "localedef and the locale sources (package locales) are missing";
  ::setenv("LOCPATH", locales.c_str(), 1);
  ASSERT_NE(std::setlocale(LC_ALL, "ru_RU.UTF-8"), nullptr);
  char probe[16];
  // Proves that printf formatting now uses a comma; without this the checks below could pass under
  // a point locale.
  std::snprintf(probe, sizeof probe, "%g", 57.5);
  EXPECT_STREQ(probe, "57,5") << "the locale is really in force";

  FillDistinct();
  GameStat::SaveGame();
  const std::string text = Read(GameStat::kSaveFile);
  Scramble();
  GameStat::LoadGame();
  // Both saving and loading ran under the comma locale. It is a setting of the whole process, so
  // it goes back before the checks and the tests that follow.
  std::setlocale(LC_ALL, "C");
  ::unsetenv("LOCPATH");
  EXPECT_EQ(Field(text, 0).substr(0, 20), "Bunker|57.5|12.34568");
  EXPECT_EQ(GameStat::PlayerHP, 57.5f);
}

}  // namespace
