// The core's hot paths: writing and reading the saved game (with and without the disk sync), and the
// cached finder over 100 tagged objects.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/platform/Files.h"
#include "game/core/GameCore.h"
#include "game/core/GameStat.h"
#include "game/core/GearBox.h"
#include "game/core/TarnelCore.h"

using namespace engine;

namespace {

// A save folder on a disk (every save syncs it) or in memory (the syncs cost nothing there).
struct Folder {
  std::filesystem::path path;
  explicit Folder(bool onDisk) {
    const std::filesystem::path base = onDisk ? std::filesystem::current_path() : "/dev/shm";
    path = base / ("tarnel-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(path);
  }
  ~Folder() { std::filesystem::remove_all(path); }
};

// A game some hours in: quests, items and a few dozen saved objects.
void Setup() {
  static bool done = false;
  if (done) return;
  done = true;
  Debug::SetConsoleOutput(false);
  RegisterGameCoreTypes();
  Engine::InstallScene(new Scene("Bunker"));
  for (int i = 0; i < 30; ++i) GameStat::mainQuest[i] = i * 3;
  for (int i = 0; i < 100; ++i) TarnelCore::Item[i] = i % 7;
  for (int i = 0; i < 40; ++i) {
    GameStat::AllSavedObjectName[i] = "Crate" + std::to_string(i);
    GameStat::AllSavedObjectPosition[i] = {i * 1.25f, 0.5f, -i * 3.75f};
    GameStat::AllSavedObjectRotation[i] = {0, i * 9.5f, 0};
  }
  GameStat::PlayerHP = 57.5f;
}

void SaveGameTo(benchmark::State& state, bool onDisk) {
  Setup();
  Folder folder(onDisk);
  GameStat::LocalFiles = folder.path.string();
  for (auto _ : state) GameStat::SaveGame();
  state.SetLabel(onDisk ? "ext4, synced" : "tmpfs, syncs free");
}
void BM_SaveGame_NoSync(benchmark::State& state) {
  SaveGameTo(state, false);
}
void BM_SaveGame_Synced(benchmark::State& state) {
  SaveGameTo(state, true);
}
BENCHMARK(BM_SaveGame_NoSync)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveGame_Synced)->Unit(benchmark::kMicrosecond);

// The text alone, without any file.
void BM_BuildSaveText(benchmark::State& state) {
  Setup();
  for (auto _ : state) {
    GameStat::BuildSaveText();
    benchmark::DoNotOptimize(GameStat::SaveFileText.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(GameStat::SaveFileText.size()));
}
BENCHMARK(BM_BuildSaveText)->Unit(benchmark::kMicrosecond);

// The sync on its own: the same atomic write of the saved game's bytes, on a disk and in memory.
void BM_AtomicWrite(benchmark::State& state) {
  Setup();
  GameStat::BuildSaveText();
  const std::string text = GameStat::SaveFileText;
  Folder folder(state.range(0) != 0);
  const std::string path = (folder.path / "SaveGame0.lss").string();
  for (auto _ : state) benchmark::DoNotOptimize(Files::WriteFileAtomic(path, text));
  state.SetLabel(state.range(0) ? "ext4: write + 2 syncs + rename" : "tmpfs: the same without sync cost");
}
BENCHMARK(BM_AtomicWrite)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Continuing: the file read, its digest checked, every field parsed and applied. The saved level name
// is empty here, so the running level stays (no level load is measured).
void BM_LoadGame(benchmark::State& state) {
  Setup();
  Folder folder(false);
  GameStat::LocalFiles = folder.path.string();
  Engine::InstallScene(new Scene(""));
  GameStat::SaveGame();
  for (auto _ : state) GameStat::LoadGame();
  Engine::InstallScene(new Scene("Bunker"));
}
BENCHMARK(BM_LoadGame)->Unit(benchmark::kMicrosecond);

// The reader alone on a text in memory.
void BM_ReadSaveText(benchmark::State& state) {
  Setup();
  GameStat::BuildSaveText();
  const std::string text = GameStat::SaveFileText;
  for (auto _ : state) {
    benchmark::DoNotOptimize(GameStat::HashCheckText(text));
    benchmark::DoNotOptimize(GameStat::ReadSaveText(text));
  }
}
BENCHMARK(BM_ReadSaveText)->Unit(benchmark::kMicrosecond);

// 100 tagged objects around the caller; the slot is filled before the timing starts.
void BM_FindClosest100(benchmark::State& state) {
  Setup();
  Engine::InstallScene(new Scene("Finder"));
  GameObject* me = GameObject::Create("Me");
  for (int i = 0; i < 100; ++i) {
    GameObject* go = GameObject::Create("Loot" + std::to_string(i));
    go->SetTag("Loot");
    go->transform()->SetPosition({(i * 37 % 100) - 50.f, 0, (i * 53 % 100) - 50.f});
  }
  GearBox::ResetFinder();
  GearBox::FindClosest(me, "Loot");
  for (auto _ : state) benchmark::DoNotOptimize(GearBox::FindClosest(me, "Loot"));
  Engine::InstallScene(new Scene("Bunker"));
}
BENCHMARK(BM_FindClosest100);

}  // namespace

BENCHMARK_MAIN();
