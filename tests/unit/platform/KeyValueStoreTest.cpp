/*
 * Checks that the key-value store keeps its values across a save and a reload, and that damaged or
 * unwritable files lose as little as possible. Most tests write a file, through the store or as
 * raw text, and load it with a store built on the same path. Errors are collected from the log,
 * and the ".bad" copy is read directly, so the store is not trusted to judge its own files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Debug.h"
#include "engine/platform/KeyValueStore.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Reads the raw bytes without going through the store. A file that cannot be opened gives an empty
// string.
std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class KeyValueStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::path(::testing::TempDir()) /
          ("kv-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    path = (dir / "KeyValues.json").string();
    listener = Debug::AddListener([this](LogLevel l, std::string_view m) {
      if (l == LogLevel::Error) errors += std::string(m) + "\n";
    });
  }
  // The listener captures this fixture and must not outlive it.
  void TearDown() override { Debug::RemoveListener(listener); }

  fs::path dir;
  std::string path;
  std::string errors;
  int listener = 0;
};

TEST_F(KeyValueStoreTest, ValuesSurviveSaveAndReload) {
  {
    KeyValueStore store(path);
    EXPECT_TRUE(store.Load()) << "a missing file is an empty store";
    store.SetInt("Coins", -42);
    // 0.1 has no exact binary form, so the saved text needs enough digits to give back the same
    // float.
    store.SetFloat("Sensitivity", 0.1f);
    store.SetString("forceSave", "");
    store.SetString("Name", "Вася \"quoted\" \\ / \t");
    store.SetInt("Gone", 1);
    store.DeleteKey("Gone");
    // The second set replaces both the value and its kind under the same key.
    store.SetInt("Changed", 1);
    store.SetString("Changed", "now text");
    ASSERT_TRUE(store.Save());
  }
  KeyValueStore store(path);
  ASSERT_TRUE(store.Load());
  EXPECT_EQ(store.GetInt("Coins"), -42);
  EXPECT_EQ(store.GetFloat("Sensitivity"), 0.1f) << "a float comes back bit for bit";
  EXPECT_TRUE(store.HasKey("forceSave"));
  EXPECT_EQ(store.GetString("forceSave", "fallback"), "");
  EXPECT_EQ(store.GetString("Name"), "Вася \"quoted\" \\ / \t");
  EXPECT_FALSE(store.HasKey("Gone"));
  EXPECT_EQ(store.GetString("Changed"), "now text");
  // Missing keys and keys of another kind give the fallback, as the game's loads expect.
  EXPECT_EQ(store.GetInt("Nothing"), 0);
  EXPECT_EQ(store.GetFloat("Nothing"), 0.0f);
  EXPECT_EQ(store.GetString("Nothing"), "");
  EXPECT_EQ(store.GetInt("Name", 7), 7);
  // "Coins" holds the int -42. It is not converted to a float, so the fallback 2.5 comes back.
  EXPECT_EQ(store.GetFloat("Coins", 2.5f), 2.5f);
  EXPECT_TRUE(errors.empty()) << errors;
}

TEST_F(KeyValueStoreTest, DamagedFileIsReportedKeptAsideAndTreatedAsEmpty) {
  // "Coins" is complete here and the text breaks off later, yet nothing of it may be loaded.
  const std::string damaged = "{\"Coins\": 12, \"Name\": \"half-writ";
  // The unnamed stream closes at the end of the statement, so the text is on disk before Load
  // runs.
  std::ofstream(path) << damaged;
  KeyValueStore store(path);
  EXPECT_FALSE(store.Load());
  EXPECT_NE(errors.find(path), std::string::npos) << errors;
  EXPECT_FALSE(store.HasKey("Coins"));
  EXPECT_EQ(Slurp(path + ".bad"), damaged);

  // The next save writes a good file and leaves the damaged copy alone.
  store.SetInt("Coins", 3);
  ASSERT_TRUE(store.Save());
  KeyValueStore again(path);
  EXPECT_TRUE(again.Load());
  EXPECT_EQ(again.GetInt("Coins"), 3);
  EXPECT_EQ(Slurp(path + ".bad"), damaged);
}

TEST_F(KeyValueStoreTest, UnreadableEntriesAreReportedAndTheRestKept) {
  // The numbers sit at the edges. 18446744073709551615 is 2^64 - 1, whose low 32 bits read as -1;
  // -2147483649 is one below the smallest int; 1e39 is beyond the largest float, about 3.4e38,
  // while 3e38 still fits.
  const std::string text = R"({"Coins": 5, "List": [1, 2], "Flag": true, "Big": 99999999999, "Name": "x",
                               "Max": 18446744073709551615, "Low": -2147483649, "Far": 1e39, "Tiny": -1e39,
                               "Top": 2147483647, "Bottom": -2147483648, "Near": 3e38})";
  std::ofstream(path) << text;
  KeyValueStore store(path);
  EXPECT_FALSE(store.Load());
  EXPECT_EQ(store.GetInt("Coins"), 5);
  EXPECT_EQ(store.GetString("Name"), "x");
  EXPECT_FALSE(store.HasKey("List"));
  EXPECT_EQ(store.GetInt("Top"), 2147483647);
  EXPECT_EQ(store.GetInt("Bottom"), -2147483648);
  EXPECT_FLOAT_EQ(store.GetFloat("Near"), 3e38f);
  // Too large for an int or a float: refused, not wrapped to -1 nor read as infinity.
  for (const char* key : {"List", "Flag", "Big", "Max", "Low", "Far", "Tiny"}) {
    EXPECT_FALSE(store.HasKey(key)) << key;
    EXPECT_NE(errors.find(key), std::string::npos) << errors;
  }
  // Although the good entries were loaded, the whole original text is kept aside, refused entries
  // included.
  EXPECT_EQ(Slurp(path + ".bad"), text);

  // The same store is loaded again, so "Coins" from the load above must be gone: a failed load
  // also clears the old values.
  for (const char* notAnObject : {"[1, 2]", "\"text\"", ""}) {
    std::ofstream(path) << notAnObject;
    EXPECT_FALSE(store.Load()) << notAnObject;
    EXPECT_FALSE(store.HasKey("Coins"));
  }
}

TEST_F(KeyValueStoreTest, FailedSaveKeepsTheChangesForTheNextTry) {
  KeyValueStore store((dir / "missing-folder" / "KeyValues.json").string());
  store.SetInt("Coins", 1);
  EXPECT_FALSE(store.Save());
  EXPECT_NE(errors.find("missing-folder"), std::string::npos) << errors;
  EXPECT_TRUE(store.Dirty());
  // Once the folder exists, the second Save succeeds without the value being set again.
  fs::create_directory(dir / "missing-folder");
  EXPECT_TRUE(store.Save());
  EXPECT_FALSE(store.Dirty());
  KeyValueStore again((dir / "missing-folder" / "KeyValues.json").string());
  again.Load();
  EXPECT_EQ(again.GetInt("Coins"), 1);
}

}  // namespace
