// Caching a full text table (10,000 lines, two languages): goal 10 ms per file.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "game/core/GameStat.h"
#include "game/core/Lang.h"

namespace {

// Lines of the length the story file has (a sentence or two), in English and Russian.
std::string FullFile() {
  std::string text;
  for (int n = 0; n < Lang::kTableSize; ++n) {
    if (n) text += '\n';
    text += std::to_string(n) + "|Report: the corridor is longer than yesterday, line " + std::to_string(n) +
            ".|Доклад: коридор длиннее, чем вчера, строка " + std::to_string(n) + ".";
  }
  return text;
}

void BM_CacheFromText(benchmark::State& state) {
  const std::string text = FullFile();
  for (auto _ : state) {
    Lang::Lines = Lang::SplitLines(text);
    Lang::CaheText(false);
    benchmark::DoNotOptimize(Lang::AllTexts[9999].data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_CacheFromText)->Unit(benchmark::kMillisecond);

// The desktop's whole read: the file from disk, split and cached.
void BM_InitalizeLocalFromDisk(benchmark::State& state) {
  const auto folder = std::filesystem::temp_directory_path() / "tarnel-lang-bench";
  std::filesystem::create_directories(folder);
  std::ofstream(folder / Lang::kStoryFile, std::ios::binary) << FullFile();
  engine::Application::dataPath = folder.string();
  GameStat::DetectedPlatform = 0;
  for (auto _ : state) {
    Lang::InitalizeLocal(false);
    benchmark::DoNotOptimize(Lang::AllTexts[9999].data());
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_InitalizeLocalFromDisk)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
