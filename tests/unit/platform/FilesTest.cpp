/*
 * Exercises the file functions against a real directory on disk and checks both what they return
 * and what they log. The fixture makes an empty directory named after the running test and gathers
 * error messages in a string, so a test can tell a quiet failure from a reported one. A typical
 * test writes through the atomic writer, reads the result back and then lists the directory to see
 * that no temporary stayed behind. Some tests change the umask, a resource limit or environment
 * variables; these belong to the whole process and are put back before the test ends.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/platform/Files.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::path(::testing::TempDir()) /
          ("files-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Files left by an earlier run would otherwise turn up in Entries() and break the exact
    // comparisons.
    fs::remove_all(dir);
    fs::create_directories(dir);
    listener = Debug::AddListener([this](LogLevel l, std::string_view m) {
      // Messages below error level are dropped, so errors.empty() still holds after a mere
      // warning.
      if (l == LogLevel::Error) errors += std::string(m) + "\n";
    });
  }
  // The listener holds a pointer to this fixture, so it has to go before the fixture is destroyed.
  void TearDown() override { Debug::RemoveListener(listener); }

  // Names directly inside the directory, folders included. They are sorted because
  // directory_iterator promises no order.
  std::vector<std::string> Entries() const {
    std::vector<std::string> out;
    for (auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }

  fs::path dir;
  std::string errors;
  int listener = 0;
};

TEST_F(FilesTest, AtomicWriteReplacesTheWholeFileAndLeavesNothingBehind) {
  const std::string path = (dir / "SaveGame0.lss").string();
  ASSERT_TRUE(Files::WriteFileAtomic(path, "a long first version of the saved game"));
  // The explicit length (5 + 1 + 5 = 11) carries the zero byte into the string. The text is also
  // shorter than the first version, so a write that left the old tail in place would be noticed.
  ASSERT_TRUE(Files::WriteFileAtomic(path, std::string("short\0bytes", 11)));
  EXPECT_EQ(Files::ReadFile(path), std::string("short\0bytes", 11));
  // Empty contents are a valid file: reading gives an empty string, not nullopt.
  ASSERT_TRUE(Files::WriteFileAtomic(path, ""));
  EXPECT_EQ(Files::ReadFile(path), "");
  EXPECT_EQ(Entries(), std::vector<std::string>{"SaveGame0.lss"});
  EXPECT_TRUE(errors.empty()) << errors;
}

// A new file gets the mode a plain write would give it (screenshots must be readable by others); a
// replaced one keeps the mode its owner chose.
TEST_F(FilesTest, AtomicWriteGivesThePlainModeAndKeepsAnExistingOne) {
  // A fixed umask makes the expected mode independent of the user's settings: 0666 without 022 is
  // 0644.
  const mode_t old = ::umask(022);
  const std::string shot = (dir / "shot.png").string();
  ASSERT_TRUE(Files::WriteFileAtomic(shot, "picture"));
  EXPECT_EQ(fs::status(shot).permissions(), fs::perms(0644));
  // 0600 differs from the 0644 of a new file, so the last check can only pass if the mode is
  // carried over.
  fs::permissions(shot, fs::perms(0600));
  ASSERT_TRUE(Files::WriteFileAtomic(shot, "another picture"));
  EXPECT_EQ(fs::status(shot).permissions(), fs::perms(0600));
  ::umask(old);
}

// The disk filling up half-way through a save must not cost the player the old saved game.
TEST_F(FilesTest, WriteThatFailsHalfWayKeepsTheOldFile) {
  const std::string path = (dir / "GameProgress.lss").string();
  ASSERT_TRUE(Files::WriteFileAtomic(path, "old progress"));

  // A file size limit stands in for the full disk: 4096 of the 100000 bytes fit, then the write
  // fails.
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  // By default SIGXFSZ ends the process. Ignored, it lets the write return an error instead.
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  // Only the soft limit is lowered, because an unprivileged process could not raise the hard one
  // again.
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool written = Files::WriteFileAtomic(path, std::string(100000, 'n'));
  // The limit and the handler go back before the expectations, so nothing but the write runs under
  // them.
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_FALSE(written);
  EXPECT_EQ(Files::ReadFile(path), "old progress");
  EXPECT_EQ(Entries(), std::vector<std::string>{"GameProgress.lss"}) << "the temporary file is removed";
  EXPECT_NE(errors.find(path), std::string::npos) << errors;
  EXPECT_NE(errors.find("too large"), std::string::npos) << "the reason is given: " << errors;
}

TEST_F(FilesTest, UnwritablePlacesAreReportedWithThePath) {
  std::ofstream(dir / "plain") << "x";
  // The first parent does not exist, the second is a plain file.
  for (const fs::path& p : {dir / "no-folder" / "a.lss", dir / "plain" / "a.lss"}) {
    SCOPED_TRACE(p.string());
    errors.clear();
    EXPECT_FALSE(Files::WriteFileAtomic(p.string(), "data"));
    EXPECT_NE(errors.find(p.string()), std::string::npos) << errors;
  }
  fs::create_directory(dir / "folder");
  EXPECT_FALSE(Files::WriteFileAtomic((dir / "folder").string(), "data")) << "never replaces a folder";
  EXPECT_TRUE(fs::is_directory(dir / "folder"));
  // The extra parentheses are needed: the macro would take the comma inside the braces as the
  // start of another argument.
  EXPECT_EQ(Entries(), (std::vector<std::string>{"folder", "plain"}));
}

// A missing file is an ordinary answer and gives nullopt without a message. A folder exists but
// cannot be read as a file, so that one is reported.
TEST_F(FilesTest, ReadingAMissingFileIsQuietOtherFailuresAreNot) {
  EXPECT_EQ(Files::ReadFile((dir / "absent").string()), std::nullopt);
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(Files::ReadFile(dir.string()), std::nullopt);
  EXPECT_NE(errors.find(dir.string()), std::string::npos);
}

TEST_F(FilesTest, FoldersAreCreatedWithTheirParents) {
  const fs::path deep = dir / "a" / "b" / "tarnel";
  EXPECT_TRUE(Files::EnsureFolder(deep.string()));
  EXPECT_TRUE(fs::is_directory(deep));
  EXPECT_TRUE(Files::EnsureFolder(deep.string() + "/")) << "existing is fine";
  std::ofstream(dir / "file") << "x";
  // A plain file blocks the path twice: first as a parent, then as the requested folder itself.
  EXPECT_FALSE(Files::EnsureFolder((dir / "file" / "sub").string()));
  EXPECT_FALSE(Files::EnsureFolder((dir / "file").string()));
  EXPECT_NE(errors.find((dir / "file").string()), std::string::npos);
}

TEST_F(FilesTest, DeleteFileAcceptsAMissingFile) {
  const std::string path = (dir / "SaveGame0.lss").string();
  ASSERT_TRUE(Files::WriteFileAtomic(path, "x"));
  EXPECT_TRUE(Files::DeleteFile(path));
  EXPECT_FALSE(Files::FileExists(path));
  EXPECT_TRUE(Files::DeleteFile(path));
  EXPECT_TRUE(errors.empty());
}

TEST(DefaultFolders, PersistentFolderFollowsXdgDataHome) {
  const char* savedXdg = std::getenv("XDG_DATA_HOME");
  // The value is copied before the first setenv, which may invalidate the pointer from getenv.
  // After that the pointer serves only to tell unset from set.
  const std::string xdg = savedXdg ? savedXdg : "";
  const char* savedHome = std::getenv("HOME");
  const std::string home = savedHome ? savedHome : "";
  setenv("HOME", "/home/player", 1);

  struct Case {
    const char* xdg;  // null: unset
    const char* expected;
  } cases[] = {
      {nullptr, "/home/player/.local/share/tarnel"},
      {"", "/home/player/.local/share/tarnel"},
      {"relative/path", "/home/player/.local/share/tarnel"},  // not absolute: ignored
      {"/data/xdg", "/data/xdg/tarnel"},
      {"/data/xdg/", "/data/xdg/tarnel"},
  };
  for (const Case& c : cases) {
    if (c.xdg)
      setenv("XDG_DATA_HOME", c.xdg, 1);
    else
      unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(Files::DefaultPersistentDataPath(), c.expected) << (c.xdg ? c.xdg : "(unset)");
  }

  // A variable that was unset is unset again rather than left as an empty string.
  if (savedXdg)
    setenv("XDG_DATA_HOME", xdg.c_str(), 1);
  else
    unsetenv("XDG_DATA_HOME");
  if (savedHome)
    setenv("HOME", home.c_str(), 1);
  else
    unsetenv("HOME");
}

TEST_F(FilesTest, TemporariesOfKilledWritesAreRemovedAndNothingElse) {
  // What a writer killed between mkstemp and rename leaves, beside files that only look alike.
  const std::vector<std::string> stale = {"KeyValues.json.tmp-Ab12Cd", "SaveGame0.lss.tmp-zzzzzz"};
  // Each name misses the pattern "name.tmp-" plus six letters or digits in one way: no suffix, one
  // character instead of six, more text after it, an underscore among the six, nothing before it.
  const std::vector<std::string> kept = {"KeyValues.json", "notes.tmp-1", "shot.tmp-abcdef.png",
                                         "KeyValues.json.tmp-abc_ef", ".tmp-abcdef"};
  for (const std::string& n : stale) std::ofstream(dir / n) << "half";
  for (const std::string& n : kept) std::ofstream(dir / n) << "keep";
  // The name fits the pattern, but a folder is not a temporary file and stays. The count below is
  // therefore 2, not 3.
  fs::create_directory(dir / "folder.tmp-QWERTY");
  EXPECT_EQ(Files::RemoveStaleTemporaries(dir.string()), 2);
  std::vector<std::string> expected = kept;
  expected.push_back("folder.tmp-QWERTY");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Entries(), expected);
  EXPECT_EQ(Files::RemoveStaleTemporaries((dir / "missing").string()), 0);
  EXPECT_TRUE(errors.empty()) << errors;
}

TEST_F(FilesTest, ShippedDataIsFoundBesideTheProgramThenInShareThenTheFallback) {
  const fs::path bin = dir / "game" / "bin";
  fs::create_directories(bin);
  const std::string fallback = (dir / "source-data").string();
  EXPECT_EQ(Files::FindDataPath(bin.string(), fallback), fallback);
  fs::create_directories(bin / "data");  // without scenes it is not the data
  EXPECT_EQ(Files::FindDataPath(bin.string(), fallback), fallback);
  // This is ../share/tarnel/data seen from bin, and the expected result has no ".." left in it.
  // The data folder in bin still lacks scenes, so it does not win yet.
  fs::create_directories(dir / "game" / "share" / "tarnel" / "data" / "scenes");
  EXPECT_EQ(Files::FindDataPath(bin.string(), fallback),
            (dir / "game" / "share" / "tarnel" / "data").string());
  // Now both places qualify and the one beside the program comes first.
  fs::create_directories(bin / "data" / "scenes");
  EXPECT_EQ(Files::FindDataPath(bin.string(), fallback), (bin / "data").string());
  EXPECT_EQ(Files::FindDataPath("", fallback), fallback);
}

// Both sides are made canonical, so links or ".." in either spelling make no difference.
TEST(DefaultFolders, ShippedDataIsTheSourceTreesForThisBuild) {
  // The test program has no data beside it, so the search ends at the folder the build was made from.
  EXPECT_EQ(fs::weakly_canonical(Files::DefaultDataPath()), fs::weakly_canonical(TARNEL_DATA_DIR));
  EXPECT_TRUE(fs::is_directory(fs::path(Files::DefaultDataPath()) / "scenes")) << Files::DefaultDataPath();
}

TEST(SafeNames, StayInsideTheirFolder) {
  for (const char* ok : {"Lang.txt", "scenes/Men.json", "a.b/c..d"})
    EXPECT_TRUE(Files::IsSafeRelativeName(ok)) << ok;
  // Parts are judged whole: "c..d" above is an ordinary name, while a part that is "..", "." or
  // empty is refused, even where the path would stay inside, as in "a/./b".
  for (const char* bad :
       {"", "/etc/passwd", "..", "../x", "a/../../x", "a/./b", "a//b", "a/", "a\\..\\b", "a\nb"})
    EXPECT_FALSE(Files::IsSafeRelativeName(bad)) << bad;
}

}  // namespace
