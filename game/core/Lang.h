#pragma once
// The two text tables of the game: story texts from "Lang.txt" and interface texts from
// "ConstatntLang.txt", one column per language. Every text the player sees is looked up here by number.
#include <array>
#include <bitset>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/TypeRegistry.h"

class Lang {
 public:
  TARNEL_RECORD(Lang)

  static constexpr int kTableSize = 10000;
  static constexpr const char* kStoryFile = "Lang.txt";
  static constexpr const char* kInterfaceFile = "ConstatntLang.txt";

  static inline std::array<std::string, kTableSize> AllTexts{};
  static inline std::array<std::string, kTableSize> AllTextsConst{};
  // Lines of the file being cached.
  static inline std::vector<std::string> Lines;
  // Number of languages, from line 0 of the interface file.
  static inline int DetectedLangs = 1;
  static inline bool LinesInit = false;
  static inline bool LinesConstInit = false;
  static inline int Count = 0;
  // Where the touch and web builds fetch the two files from ("http://host/path", no final "/"). Empty:
  // they are read from the shipped data folder through the same asynchronous path.
  static inline std::string TextServer;

  // Text line N of the story table, read on first use on the desktop build. A number outside the table
  // or a line no file filled gives the empty text.
  static const std::string& Translate(int Line);
  // Interface text line N.
  static const std::string& TranslateCons(int Line);
  // True when a file line filled the entry (an absent entry and an empty text look alike to callers).
  static bool HasText(int Line);
  static bool HasTextCons(int Line);

  // Desktop build only: reads the interface file (Constatnt) or the story file from the data folder and
  // caches it. A missing file is logged and leaves the table as it was.
  static void InitalizeLocal(bool Constatnt);
  // Fills a table from Lines, bottom line first, so the upper of two lines with one number wins.
  // Malformed lines are skipped with a warning naming the file and line.
  static void CaheText(bool Constatnt);
  // Lines of a file's text: split at every line feed, a leading byte-order mark dropped.
  static std::vector<std::string> SplitLines(std::string_view text);

  // Interface start-up, before the settings are read: Russian, Ukrainian or Belarusian systems get
  // language 1; any other keeps the current one.
  static void LanguageFromSystem();
  static void LanguageFromSystem(std::string_view systemLanguage);
  // Touch and web builds (platforms 1-3): starts fetching both files. The desktop reads them on use.
  static void FetchTexts();
  // The settings button: next language (wrapping after DetectedLangs - 1), then both files read again.
  // The caller writes the settings file.
  static void SwitchLanguage();

  // Back to the start values; every entry absent again (tests and tools).
  static void Reset();

 private:
  // Entries that a file line filled; an entry filled with the empty text keeps it for good.
  static inline std::bitset<kTableSize> filled_;
  static inline std::bitset<kTableSize> filledConst_;
};
