/*
 * Keeps one text per line number for the current language, in one table for the story file and one
 * for the interface file. On desktop the first lookup reads the file; on Android, touch and web
 * builds FetchTexts requests both, and the callback in GetTextFromFile fills the tables when an
 * answer arrives. Either way the text goes through SplitLines into the shared Lines and from there
 * through CaheText. Other languages are not kept, so a switch reads the files again.
 */
#include "game/core/Lang.h"

#include <charconv>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/platform/Files.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Web.h"
#include "game/core/GameStat.h"

using namespace engine;

// The two tables are data read from the files, not game state: left out so that a dump stays readable.
void Lang::Reflect(TypeBuilder<Lang>& t) {
  t.Static("DetectedLangs", &Lang::DetectedLangs);
  t.Static("LinesInit", &Lang::LinesInit);
  t.Static("LinesConstInit", &Lang::LinesConstInit);
  t.Static("TextServer", &Lang::TextServer);
  t.Function("SwitchLanguage", &Lang::SwitchLanguage);
}
TARNEL_IMPLEMENT(Lang, "Lang")

namespace {
const std::string kNoText;

const char* FileOf(bool constant) {
  return constant ? Lang::kInterfaceFile : Lang::kStoryFile;
}

// Column 0: a decimal number, blanks around it allowed. False for anything else, or outside the table.
bool ParseLineNumber(std::string_view s, int& n, const char*& why) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  long long v = 0;
  // from_chars accepts no leading blanks, hence the trimming, and stops at the first foreign
  // character, so "12a" fails the end test. An overlong number passes that test and is caught as
  // out of range.
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || ec == std::errc::invalid_argument || end != s.data() + s.size()) {
    why = "the line number is not a number";
    return false;
  }
  if (ec == std::errc::result_out_of_range || v < 0 || v >= Lang::kTableSize) {
    why = "the line number is outside 0...9999";
    return false;
  }
  n = static_cast<int>(v);
  return true;
}
}  // namespace

const std::string& Lang::Translate(int Line) {
  if (!LinesInit) {
    InitalizeLocal(false);
    // Set even if nothing could be read, so a missing file is tried once and not at every lookup.
    LinesInit = true;
  }
  if (Line < 0 || Line >= kTableSize) return kNoText;
  return AllTexts[static_cast<size_t>(Line)];
}

const std::string& Lang::TranslateCons(int Line) {
  if (!LinesConstInit) {
    InitalizeLocal(true);
    LinesConstInit = true;
  }
  if (Line < 0 || Line >= kTableSize) return kNoText;
  return AllTextsConst[static_cast<size_t>(Line)];
}

// Loads nothing by itself: before the table is filled each line counts as absent. A line listed
// with an empty text counts as present.
bool Lang::HasText(int Line) {
  return Line >= 0 && Line < kTableSize && filled_[static_cast<size_t>(Line)];
}
bool Lang::HasTextCons(int Line) {
  return Line >= 0 && Line < kTableSize && filledConst_[static_cast<size_t>(Line)];
}

void Lang::InitalizeLocal(bool Constatnt) {
  if (GameStat::DetectedPlatform != Platform::Desktop) return;
  const std::string path = Files::Join(Application::dataPath, FileOf(Constatnt));
  std::optional<std::string> text = Files::ReadFile(path);
  if (!text) {
    // Caching now would put the other file's lines into this table.
    Debug::LogWarning("Text file missing: " + path);
    return;
  }
  Lines = SplitLines(*text);
  CaheText(Constatnt);
}

std::vector<std::string> Lang::SplitLines(std::string_view text) {
  // A byte order mark would stick to the first line's number and make it unreadable.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  std::vector<std::string> lines;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find('\n', start);
    lines.emplace_back(
        text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return lines;
}

void Lang::CaheText(bool Constatnt) {
  auto& table = Constatnt ? AllTextsConst : AllTexts;
  auto& filled = Constatnt ? filledConst_ : filled_;
  const size_t language = GameStat::Language < 0 ? 0 : static_cast<size_t>(GameStat::Language);
  std::vector<std::string_view> columns;
  // Runs from the last line up, so of several rows with one number the topmost normally wins; the
  // test on empty texts below is the exception.
  for (Count = static_cast<int>(Lines.size()) - 1; Count >= 0; --Count) {
    const std::string_view line = Lines[static_cast<size_t>(Count)];
    columns.clear();
    for (size_t start = 0;;) {
      const size_t bar = line.find('|', start);
      columns.push_back(
          line.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
      if (bar == std::string_view::npos) break;
      start = bar + 1;
    }
    int n = 0;
    const char* why = nullptr;
    if (!ParseLineNumber(columns[0], n, why)) {
      Debug::LogWarning(std::string(FileOf(Constatnt)) + ":" + std::to_string(Count + 1) + ": " + why +
                        "; line skipped");
      continue;
    }
    if (Constatnt && n == 0) DetectedLangs = static_cast<int>(columns.size()) - 1;
    // One column for the number plus languages 0 to the current one: language 1 needs at least
    // three, and its text is in column 2.
    if (columns.size() < language + 2) {
      Debug::LogWarning(std::string(FileOf(Constatnt)) + ":" + std::to_string(Count + 1) +
                        ": no text for language " + std::to_string(language) + "; line skipped");
      continue;
    }
    const auto i = static_cast<size_t>(n);
    // An empty text, once stored, is not replaced.
    if (filled[i] && table[i].empty()) continue;
    table[i] = std::string(columns[language + 1]);
    filled[i] = true;
  }
  Count = 0;
}

void Lang::LanguageFromSystem() {
  LanguageFromSystem(Platform::SystemLanguage());
}

void Lang::LanguageFromSystem(std::string_view systemLanguage) {
  // Any other code leaves the language as it was.
  if (systemLanguage == "ru" || systemLanguage == "uk" || systemLanguage == "be") GameStat::Language = 1;
}

void Lang::FetchTexts() {
  const int p = GameStat::DetectedPlatform;
  // Desktop builds read from disk in InitalizeLocal, so SwitchLanguage can call both and at most
  // one of them acts.
  if (p != Platform::Android && p != Platform::Touch && p != Platform::WebPlayer) return;
  GameStat::GetTextFromFile(kInterfaceFile);
  GameStat::GetTextFromFile(kStoryFile);
}

void Lang::SwitchLanguage() {
  TranslateCons(0);  // the interface file's line 0 says how many languages there are: read it first
  // With 2 languages the number goes 0, 1, 0; with 1 it stays at 0.
  if (GameStat::Language >= DetectedLangs - 1)
    GameStat::Language = 0;
  else
    ++GameStat::Language;
  // Called directly, because LinesInit and LinesConstInit would keep the lookups from reading
  // again.
  InitalizeLocal(true);
  InitalizeLocal(false);
  FetchTexts();
}

void Lang::Reset() {
  for (auto& s : AllTexts) s.clear();
  for (auto& s : AllTextsConst) s.clear();
  filled_.reset();
  filledConst_.reset();
  Lines.clear();
  DetectedLangs = 1;
  LinesInit = LinesConstInit = false;
  Count = 0;
}

// The fetch belongs to the game state record by name, but lives here beside the rest of the text loading.
void GameStat::GetTextFromFile(const std::string& FileName) {
  // Holds its own copy of the name, because the answer may come after this call has returned.
  WebCallback done = [FileName](const WebResponse& r) {
    if (r.Ok()) {
      Debug::Log("File found: " + FileName);
      if (FileName == Lang::kInterfaceFile || FileName == Lang::kStoryFile) {
        Lang::Lines = Lang::SplitLines(r.body);
        Lang::CaheText(FileName == Lang::kInterfaceFile);
      }
    } else if (r.IsConnectionError()) {
      Debug::Log("No file");
    } else {
      Debug::LogWarning("Text file " + FileName + " not fetched: " + WebStatusName(r.status));
    }
  };
  if (Lang::TextServer.empty()) {
    Web::GetDataFile(FileName, std::move(done));
    return;
  }
  // Checked because the name becomes part of the address requested below.
  if (!Files::IsSafeRelativeName(FileName)) {
    Debug::LogWarning("Text file name refused: " + FileName);
    return;
  }
  WebOptions bounded;
  bounded.timeoutSeconds = 15;
  bounded.maxBytes = 4 * 1024 * 1024;  // far above two full tables of ordinary lines
  Web::Get(Lang::TextServer + "/" + FileName, std::move(done), bounded);
}
