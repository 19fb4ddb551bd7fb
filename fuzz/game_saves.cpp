// The three saved-game files (save, progress, settings) through their text readers, past the digest
// check: the first byte picks the file, the rest is its text. Never a crash, and a text a reader takes
// is one the game can write back and read again.
#include <string>

#include "FuzzSupport.h"
#include "GameSupport.h"
#include "game/core/GameStat.h"

namespace {

struct File {
  const char* name;
  bool (*read)(const std::string&);
  void (*build)();
};
const File kFiles[] = {{"save", &GameStat::ReadSaveText, &GameStat::BuildSaveText},
                       {"progress", &GameStat::ReadProgressText, &GameStat::BuildProgressText},
                       {"settings", &GameStat::ReadSettingsText, &GameStat::BuildSettingsText}};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::RegisterGame();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const File& file = kFiles[data[0] % std::size(kFiles)];
  const std::string text(fuzz::Bytes(data + 1, size - 1));
  GameStat::HashCheckText(text);
  if (!file.read(text)) return 0;
  file.build();
  const std::string written = GameStat::SaveFileText;
  if (!file.read(written))
    fuzz::Violation(std::string("the ") + file.name + " file as written does not read back");
  return 0;
}
