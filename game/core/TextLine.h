#pragma once
// Numbered text lines as the core's messages show them: story lines and interface lines. The
// localisation tables answer through these two hooks once they are set; until then a line reads as
// its number in brackets ("[19]"), so a missing table is plain to see rather than silent.
#include <string>

struct TextLine {
  static inline std::string (*StorySource)(int line) = nullptr;
  static inline std::string (*InterfaceSource)(int line) = nullptr;

  static std::string Story(int line) { return StorySource ? StorySource(line) : Numbered(line); }
  static std::string Interface(int line) { return InterfaceSource ? InterfaceSource(line) : Numbered(line); }
  static std::string Numbered(int line) { return "[" + std::to_string(line) + "]"; }
};
