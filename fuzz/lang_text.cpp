// The text tables (Lang.txt, ConstatntLang.txt) from any file contents: the first byte picks the table
// and the language, the rest is the file. Never a crash, nothing read out of bounds.
#include <string>

#include "FuzzSupport.h"
#include "GameSupport.h"
#include "game/core/GameStat.h"
#include "game/core/Lang.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::RegisterGame();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const bool interface = data[0] & 1;
  Lang::Reset();
  GameStat::Language = (data[0] >> 1) % 4 - 1;  // -1 (unset) to 2
  Lang::Lines = Lang::SplitLines(fuzz::Bytes(data + 1, size - 1));
  Lang::CaheText(interface);
  for (int line : {-1, 0, 1, 42, Lang::kTableSize - 1, Lang::kTableSize}) {
    if (interface) {
      Lang::TranslateCons(line);
      Lang::HasTextCons(line);
    } else {
      Lang::Translate(line);
      Lang::HasText(line);
    }
  }
  return 0;
}
