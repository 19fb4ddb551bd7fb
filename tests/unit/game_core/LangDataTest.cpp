// The shipped text files: their form, every line number the game uses, and the font's glyphs for them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "TextLineScan.h"
#include "app/Modules.h"
#include "engine/core/Component.h"
#include "engine/text/Text.h"

using namespace engine;

namespace {

const std::filesystem::path kData = TARNEL_DATA_DIR;
// The game, app and engine source folders are expected beside the data folder; the scans below
// walk them from here.
const std::filesystem::path kSources = kData.parent_path();

// Binary mode keeps carriage returns, which Load has to report. A file that cannot be opened gives
// an empty string.
std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Empty pieces are kept and the result has at least one element: "5||B" gives "5", "" and "B", and
// an empty string gives one empty piece. Load relies on this when it reads the first column
// unchecked.
std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    const size_t end = s.find(sep, start);
    out.push_back(s.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return out;
    start = end + 1;
  }
}

// One shipped file: line number -> its texts, with every problem of form found on the way.
struct TextFile {
  // The number column is removed, so index 0 is language 0. A row with too few languages is still
  // stored, and users must check the size before they index.
  std::map<int, std::vector<std::string>> lines;
  std::vector<std::string> problems;
};

// Gathers every problem instead of stopping at the first, so one run lists all that must be
// mended. A missing file yields two entries, because its single empty row also fails the number
// check.
TextFile Load(const char* name) {
  TextFile f;
  const std::string text = ReadAll(kData / name);
  if (text.empty()) f.problems.push_back(std::string(name) + " is missing or empty");
  // A final line break would make Split return an extra empty row, which has no number.
  if (!text.empty() && text.back() == '\n')
    f.problems.push_back(std::string(name) + " ends with a line break");
  if (text.find('\r') != std::string::npos) f.problems.push_back(std::string(name) + " has carriage returns");
  if (text.starts_with("\xEF\xBB\xBF"))
    f.problems.push_back(std::string(name) + " starts with a byte-order mark");
  const auto rows = Split(text, '\n');
  for (size_t i = 0; i < rows.size(); ++i) {
    const std::string where = std::string(name) + ":" + std::to_string(i + 1);
    const auto cols = Split(rows[i], '|');
    int n = -1;
    try {
      // stoi stops at the first character that is not a digit, so "12x" gives 12 with 2 characters
      // used out of 3 and is rejected. Empty, non-numeric or overflowing text throws and leaves n
      // at -1.
      size_t used = 0;
      n = std::stoi(cols[0], &used);
      if (used != cols[0].size()) n = -1;
    } catch (...) {
    }
    if (n < 0 || n > 9999) {
      f.problems.push_back(where + ": bad line number \"" + cols[0] + "\"");
      continue;
    }
    // Three columns are the number and two texts; "5|A" is reported as 1 language.
    if (cols.size() != 3)
      f.problems.push_back(where + ": " + std::to_string(cols.size() - 1) + " languages, not 2");
    // emplace keeps the first of two rows with the same number and reports the second through its
    // false result.
    if (!f.lines.emplace(n, std::vector<std::string>(cols.begin() + 1, cols.end())).second)
      f.problems.push_back(where + ": line " + std::to_string(n) + " appears twice");
    for (size_t k = 1; k < cols.size(); ++k)
      if (cols[k].empty()) f.problems.push_back(where + ": empty text in language " + std::to_string(k - 1));
  }
  return f;
}

std::string Join(const std::vector<std::string>& v) {
  std::string s;
  for (const auto& e : v) s += "  " + e + "\n";
  return s;
}

// Collects the text lines used by sources and by scene data. The types are registered first
// because the scene scan tells line numbers from other integers by the flags on the reflected
// fields.
std::vector<TextLineUse> AllUses() {
  tarnel::RegisterAllTypes();
  std::vector<TextLineUse> uses;
  for (const char* folder : {"game", "app", "engine"})
    for (const auto& e : std::filesystem::recursive_directory_iterator(kSources / folder))
      if (e.is_regular_file() && (e.path().extension() == ".cpp" || e.path().extension() == ".h"))
        ScanSource(ReadAll(e.path()), std::filesystem::relative(e.path(), kSources).string(), uses);
  for (const char* folder : {"scenes", "prefabs"}) {
    // The directory iterator throws on a folder that does not exist, so an absent one is passed
    // over.
    if (!std::filesystem::exists(kData / folder)) continue;
    for (const auto& e : std::filesystem::recursive_directory_iterator(kData / folder))
      if (e.is_regular_file() && e.path().extension() == ".json") {
        const std::string where = std::filesystem::relative(e.path(), kData).string();
        // The arguments turn parse exceptions off and allow comments in the JSON. Broken text then
        // gives a discarded value, which fails the test with the file's name while the scan goes
        // on.
        const auto j = nlohmann::json::parse(ReadAll(e.path()), nullptr, false, true);
        EXPECT_FALSE(j.is_discarded()) << where << " is not readable JSON";
        ScanSceneJson(j, where, uses);
      }
  }
  return uses;
}

TEST(LangData, ShippedFilesAreWellFormed) {
  for (const char* name : {"Lang.txt", "ConstatntLang.txt"}) {
    const TextFile f = Load(name);
    EXPECT_TRUE(f.problems.empty()) << Join(f.problems);
  }
  const TextFile ui = Load("ConstatntLang.txt");
  // An assertion, because at(0) in the next check would throw without the line.
  ASSERT_TRUE(ui.lines.count(0));
  EXPECT_EQ(ui.lines.at(0).size(), 2u) << "interface line 0 fixes the number of languages";
}

TEST(LangData, EveryLineTheGameUsesExistsInBothLanguages) {
  const TextFile story = Load("Lang.txt"), ui = Load("ConstatntLang.txt");
  const std::vector<TextLineUse> uses = AllUses();
  std::vector<std::string> missing;
  for (const TextLineUse& u : uses) {
    // Story and interface lines are numbered separately, so the same number may exist in one file
    // and be missing from the other. The size is tested before the texts because Load also keeps
    // short rows.
    const auto& lines = u.interface ? ui.lines : story.lines;
    auto it = lines.find(u.line);
    if (it == lines.end() || it->second.size() < 2 || it->second[0].empty() || it->second[1].empty())
      missing.push_back(u.where + ": " + (u.interface ? "interface" : "story") + " line " +
                        std::to_string(u.line));
  }
  EXPECT_TRUE(missing.empty()) << Join(missing);
}

TEST(LangData, EveryCharacterHasAGlyphInTheShippedFont) {
  ASSERT_TRUE(Text::Initialize()) << Text::LastError();
  // Besides missing glyphs, the loop counts U+FFFD, the replacement character, and control
  // characters below 0x20 as problems.
  std::vector<std::string> problems;
  for (const char* name : {"Lang.txt", "ConstatntLang.txt"})
    for (const auto& [n, texts] : Load(name).lines)
      for (size_t k = 0; k < texts.size(); ++k)
        for (char32_t c : DecodeUtf8(texts[k]))
          if (c == 0xFFFD || c < 0x20 || !Text::HasGlyph(c))
            problems.push_back(std::string(name) + " line " + std::to_string(n) + " language " +
                               std::to_string(k) + ": U+" + std::to_string(static_cast<uint32_t>(c)));
  EXPECT_TRUE(problems.empty()) << Join(problems);
  // The check itself tells a missing glyph from a present one.
  EXPECT_TRUE(Text::HasGlyph(U'ж'));
  // Guards against a HasGlyph that says yes to everything, which would let the loop above pass
  // without checking anything.
  EXPECT_FALSE(Text::HasGlyph(U'\U0001F9FF'));
  Text::Shutdown();
}

// Item numbers the code names: Item(N) and Item[N] (also through a named constant of the same file),
// UseOne(N), GiveItem(N, …) and Store(spend, N, …).
void ScanItems(const std::string& text, const std::string& where, std::map<int, std::string>& out) {
  // Each alternative has its own capture group, so one match fills exactly one of the four. In
  // Store(5, 4, 1, 3) the price is skipped and 4 is taken. The word boundary keeps the first
  // alternative from matching inside GiveItem.
  static const std::regex literal(
      R"(\bItem(?:\(|\[)(\d+)[\)\]]|\bUseOne\((\d+)\)|\bGiveItem\((\d+),|\bStore\(\d+,\s*(\d+),)");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), literal); it != std::sregex_iterator(); ++it)
    for (int g : {1, 2, 3, 4})
      if ((*it)[g].matched) out.emplace(std::stoi((*it)[g].str()), where);
  // Two passes: the constants are gathered before their uses, so a use may stand above its
  // definition. With "kWater = 4", Item[kWater] records 4; a name with no number in the same text
  // is ignored.
  static const std::regex constant(R"(\b(k\w+) = (\d+)\b)"), named(R"(\bItem\[(k\w+)\])");
  std::map<std::string, int> constants;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), constant); it != std::sregex_iterator(); ++it)
    constants[(*it)[1].str()] = std::stoi((*it)[2].str());
  for (auto it = std::sregex_iterator(text.begin(), text.end(), named); it != std::sregex_iterator(); ++it)
    if (constants.count((*it)[1].str())) out.emplace(constants[(*it)[1].str()], where);
}

// Item fields of scene objects (pickups, keyed doors, the torch), wherever they stand.
void ScanSceneItems(const nlohmann::json& j, const std::string& where, std::map<int, std::string>& out) {
  if (j.is_object()) {
    // Its ItemID fields define items. Counting them as uses would make each catalogue entry demand
    // itself.
    if (j.contains("AllItems")) return;  // the catalogue itself
    for (auto it = j.begin(); it != j.end(); ++it) {
      const bool itemField = it.key() == "ItemID" || it.key() == "KeyItemID" || it.key() == "LightItemID";
      // A negative number means no item and is not recorded; it falls through to the recursion,
      // which does nothing with a plain number.
      if (itemField && it.value().is_number_integer() && it.value().get<int>() >= 0)
        out.emplace(it.value().get<int>(), where + " " + it.key());
      else
        ScanSceneItems(it.value(), where, out);
    }
  } else if (j.is_array()) {
    for (const auto& e : j) ScanSceneItems(e, where, out);
  }
}

TEST(LangData, EveryItemTheGameNamesHasACatalogueEntryNamedInBothLanguages) {
  // Item number to the place that names it. emplace keeps the first place found, so the fixed
  // numbers added later do not replace a source path.
  std::map<int, std::string> used;
  for (const char* folder : {"game", "app"})
    for (const auto& e : std::filesystem::recursive_directory_iterator(kSources / folder))
      if (e.is_regular_file() && (e.path().extension() == ".cpp" || e.path().extension() == ".h"))
        ScanItems(ReadAll(e.path()), std::filesystem::relative(e.path(), kSources).string(), used);
  for (const char* folder : {"scenes", "prefabs"})
    for (const auto& e : std::filesystem::recursive_directory_iterator(kData / folder))
      if (e.is_regular_file() && e.path().extension() == ".json")
        ScanSceneItems(nlohmann::json::parse(ReadAll(e.path()), nullptr, false, true),
                       std::filesystem::relative(e.path(), kData).string(), used);
  // Fixed numbers of the story that must stay what they are, whether or not a caller is written yet.
  for (int n : {1, 2, 3, 4, 6, 8, 9, 13, 14, 17, 18, 19, 21, 23, 24, 25, 27, 28, 29, 30, 32, 33, 34, 37, 39,
                40, 41, 42})
    used.emplace(n, "the story's item table");
  used.erase(22);  // the agent's first-visit flag, never shown

  const TextFile story = Load("Lang.txt");
  // Expects the catalogue as the first component of the prefab's first object.
  const auto catalogue = nlohmann::json::parse(ReadAll(kData / "prefabs/ItemCatalogue.json"), nullptr, false,
                                               true)["objects"][0]["components"][0]["AllItems"];
  // Stops here if the prefab's layout differs, instead of reporting every item as missing.
  ASSERT_TRUE(catalogue.is_array());
  std::vector<std::string> problems;
  for (const auto& [n, where] : used) {
    // Stays -1 both when no entry has this number and when the entry has no name line. Once a line
    // is found, later entries with the same number are ignored.
    int line = -1;
    for (const auto& e : catalogue)
      if (e.value("ItemID", -1) == n && line < 0) line = e.value("NameTextLine", -1);
    auto it = story.lines.find(line);
    if (line < 0)
      problems.push_back("item " + std::to_string(n) + " (" + where + ") has no named catalogue entry");
    else if (it == story.lines.end() || it->second.size() < 2 || it->second[0].empty() || it->second[1].empty())
      problems.push_back("item " + std::to_string(n) + ": name line " + std::to_string(line) + " is missing");
  }
  EXPECT_TRUE(problems.empty()) << Join(problems);
  // The fixed numbers alone would fill the map, so only entries whose place is a .cpp file count
  // as proof that the scan matched something.
  EXPECT_GT(std::count_if(used.begin(), used.end(), [](const auto& u) { return u.second.ends_with(".cpp"); }),
            10) << "the sources were read";
}

// The scanner itself: each kind of use in a small source text and a small scene.
class LineHolder : public Component {
  // A small component with one story field, one interface field inside a record list, and plain
  // integers beside them that the scan must pass over.
  TARNEL_COMPONENT(LineHolder, Component)
 public:
  struct Row {
    TARNEL_RECORD(Row)
    int Caption = -1;
    int Count = 0;
  };
  int TextID = -1;
  int Angle = 0;
  std::vector<Row> Rows;
};
void LineHolder::Row::Reflect(TypeBuilder<Row>& t) {
  // The flag marks the number as a text line and says from which file; Count gets none and must
  // not be reported.
  t.Field("Caption", &Row::Caption).flags = kFieldInterfaceLine;
  t.Field("Count", &Row::Count);
}
TARNEL_IMPLEMENT(LineHolder::Row, "LineHolderRow")
void LineHolder::Reflect(TypeBuilder<LineHolder>& t) {
  t.Field("TextID", &LineHolder::TextID).flags = kFieldStoryLine;
  t.Field("Angle", &LineHolder::Angle);
  t.Field("Rows", &LineHolder::Rows);
}
TARNEL_IMPLEMENT(LineHolder, "LineHolder")

TEST(LangData, ScannerFindsEveryKindOfUse) {
  // The JSON refers to this type by name only, so it is set up before the scan.
  LineHolder::StaticType();
  std::vector<TextLineUse> uses;
  // Real uses are mixed with calls that must give nothing: a variable, a negative number,
  // MyTranslate(7), ShowMsg(5), the 43 after "BoxFound" and the first argument of SetText.
  ScanSource(
      "ShowMsg(Lang::Translate(9) + Lang::Translate( 38 ));\n  x = Lang::TranslateCons(19);\n"
      "Translate(n); MyTranslate(7); Translate(-1);\n"
      "Show(244); Show(9, 38); ShowText(Text(3) + Text(n)); slides->SetText(2, 659); ShowMsg(5);\n"
      "{\"BoxFound\", 43, Shows(563, 242)}, ShowBy7(189, 204, 207, 208); Shows(n);",
      "a.cpp", uses);
  const auto scene = nlohmann::json::parse(R"({
    "objects": [
      {"prefab": "LevelRig", "set": {"Sign#LineHolder.TextID": 400, "Sign#LineHolder.Angle": 401,
                                     "Sign#LineHolder.Rows[2]": {"Caption": 31}}},
      {"name": "Sign", "components": [{"type": "LineHolder", "TextID": 120, "Angle": 121,
                                      "Rows": [{"Caption": 12, "Count": 13}, {"Caption": -1}]}],
       "children": [{"name": "Inner", "components": [{"type": "LineHolder", "TextID": 121}]}]}
    ],
    "templates": {"T": {"components": [{"type": "LineHolder", "TextID": 122}]}}
  })");
  ScanSceneJson(scene, "s.json", uses);
  std::vector<std::string> found;
  for (const auto& u : uses)
    found.push_back((u.interface ? "i" : "s") + std::to_string(u.line) + "@" + u.where);
  // Sorting makes the comparison independent of the scan order. It goes by characters, and digits
  // come before '@', so s38 stands ahead of s3. Comparing the whole list also catches extra and
  // repeated finds.
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found,
            (std::vector<std::string>{
                "i12@s.json > LineHolder.Rows[0] > LineHolderRow.Caption",
                "i19@a.cpp:2",
                "i31@s.json > set Sign#LineHolder.Rows[2] > LineHolderRow.Caption",
                "s120@s.json > LineHolder.TextID",
                "s121@s.json > LineHolder.TextID",
                "s122@s.json > LineHolder.TextID",
                "s189@a.cpp:5",
                "s204@a.cpp:5",
                "s207@a.cpp:5",
                "s208@a.cpp:5",
                "s242@a.cpp:5",
                "s244@a.cpp:4",
                "s38@a.cpp:1",
                "s38@a.cpp:4",
                "s3@a.cpp:4",
                "s400@s.json > set Sign#LineHolder.TextID",
                "s563@a.cpp:5",
                "s659@a.cpp:4",
                "s9@a.cpp:1",
                "s9@a.cpp:4"
            }));
}

}  // namespace
