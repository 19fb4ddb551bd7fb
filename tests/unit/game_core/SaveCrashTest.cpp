// A save interrupted at any moment, or failing at any step, leaves the complete old save or the
// complete new one.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <random>
#include <thread>

#include "game/core/SaveText.h"
#include "tests/unit/game_core/SaveFixture.h"

using namespace engine;

namespace {

using SaveCrash = SaveFixture;

// The PlayerHP of the save on disk, or -1 when it is not a whole, loadable save.
float LoadedHp() {
  GameStat::PlayerHP = -1;
  if (!GameStat::HashCheck(GameStat::kSaveFile) || !GameStat::ReadSaveText(GameStat::SaveFileText)) return -1;
  return GameStat::PlayerHP;
}

int Temporaries(const std::filesystem::path& dir) {
  int n = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().filename().string().find(".tmp-") != std::string::npos) ++n;
  return n;
}

TEST_F(SaveCrash, AProcessKilledInTheMiddleOfSavingAlwaysLeavesALoadableSave) {
  FillDistinct();
  GameStat::PlayerHP = 1;
  GameStat::SaveGame();
  std::mt19937 rng(12345);
  std::uniform_int_distribution<int> pause(0, 3000);  // microseconds
  float last = 1;
  // Sixty kills at random moments; on a loaded machine a child may not finish one save in that time,
  // so go on (up to ten times as long) until one did.
  for (int round = 0; round < 60 || (last <= 1 && round < 600); ++round) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Saves with a growing PlayerHP until it is killed.
      for (int i = 1;; ++i) {
        GameStat::PlayerHP = last + static_cast<float>(i);
        GameStat::SaveGame();
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(pause(rng)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    const float hp = LoadedHp();
    ASSERT_GE(hp, last) << "round " << round << ": the save on disk is damaged or went back in time";
    last = hp;
  }
  EXPECT_GT(last, 1) << "the children did save now and then";
  // Killed writers leave their temporaries; they never get in the way of the real file.
  std::printf("temporaries left by killed saves: %d\n", Temporaries(dir));
}

TEST_F(SaveCrash, EveryInjectedFailureEndsWithTheWholeOldSaveOrTheWholeNewOne) {
  struct Case {
    const char* what;
    Files::AtomicStep step;
    int error;
    bool newSaveOnDisk;
  };
  const Case cases[] = {
      {"failed write", Files::AtomicStep::Write, EIO, false},
      {"disk full", Files::AtomicStep::Write, ENOSPC, false},
      {"no room for the temporary", Files::AtomicStep::Create, ENOSPC, false},
      {"failed file sync", Files::AtomicStep::SyncFile, EIO, false},
      {"failed close", Files::AtomicStep::Close, EIO, false},
      {"failed rename", Files::AtomicStep::Rename, EACCES, false},
      {"failed folder sync", Files::AtomicStep::SyncFolder, EIO, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Files::SetAtomicWriteFault(nullptr);
    FillDistinct();
    GameStat::PlayerHP = 11;
    GameStat::SaveGame();
    ASSERT_EQ(LoadedHp(), 11);
    GameStat::MessageLineText.clear();
    logs.clear();

    Files::SetAtomicWriteFault([&](Files::AtomicStep s) { return s == c.step ? c.error : 0; });
    GameStat::PlayerHP = 22;
    GameStat::SaveGame();
    Files::SetAtomicWriteFault(nullptr);

    EXPECT_EQ(LoadedHp(), c.newSaveOnDisk ? 22 : 11);
    EXPECT_EQ(GameStat::MessageLineText, "") << "no success line for a save that may not last";
    EXPECT_TRUE(Logged("The game could not be saved safely")) << "and the log says so";
    EXPECT_TRUE(Logged(std::strerror(c.error))) << "with the reason";
    EXPECT_EQ(Temporaries(dir), 0) << "a failed save cleans up after itself";
  }

  // A temporary left by an earlier crash, with a name the next save could pick.
  Write("SaveGame0.lss.tmp-AAAAAA", "half a save|57");
  GameStat::PlayerHP = 33;
  GameStat::SaveGame();
  EXPECT_EQ(LoadedHp(), 33);
  EXPECT_EQ(GameStat::MessageLineText, "I19");
}

}  // namespace
