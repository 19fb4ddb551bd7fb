// The shipped text files: their form, every line number the game uses, and the font's glyphs for them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "TextLineScan.h"
#include "app/Modules.h"
#include "engine/core/Component.h"
#include "engine/text/Text.h"

using namespace engine;

namespace {

const std::filesystem::path kData = TARNEL_DATA_DIR;
const std::filesystem::path kSources = kData.parent_path();

std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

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
  std::map<int, std::vector<std::string>> lines;
  std::vector<std::string> problems;
};

TextFile Load(const char* name) {
  TextFile f;
  const std::string text = ReadAll(kData / name);
  if (text.empty()) f.problems.push_back(std::string(name) + " is missing or empty");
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
      size_t used = 0;
      n = std::stoi(cols[0], &used);
      if (used != cols[0].size()) n = -1;
    } catch (...) {
    }
    if (n < 0 || n > 9999) {
      f.problems.push_back(where + ": bad line number \"" + cols[0] + "\"");
      continue;
    }
    if (cols.size() != 3)
      f.problems.push_back(where + ": " + std::to_string(cols.size() - 1) + " languages, not 2");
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

std::vector<TextLineUse> AllUses() {
  tarnel::RegisterAllTypes();
  std::vector<TextLineUse> uses;
  for (const char* folder : {"game", "app", "engine"})
    for (const auto& e : std::filesystem::recursive_directory_iterator(kSources / folder))
      if (e.is_regular_file() && (e.path().extension() == ".cpp" || e.path().extension() == ".h"))
        ScanSource(ReadAll(e.path()), std::filesystem::relative(e.path(), kSources).string(), uses);
  for (const char* folder : {"scenes", "prefabs"}) {
    if (!std::filesystem::exists(kData / folder)) continue;
    for (const auto& e : std::filesystem::recursive_directory_iterator(kData / folder))
      if (e.is_regular_file() && e.path().extension() == ".json") {
        const std::string where = std::filesystem::relative(e.path(), kData).string();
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
  ASSERT_TRUE(ui.lines.count(0));
  EXPECT_EQ(ui.lines.at(0).size(), 2u) << "interface line 0 fixes the number of languages";
}

TEST(LangData, EveryLineTheGameUsesExistsInBothLanguages) {
  const TextFile story = Load("Lang.txt"), ui = Load("ConstatntLang.txt");
  const std::vector<TextLineUse> uses = AllUses();
  std::vector<std::string> missing;
  for (const TextLineUse& u : uses) {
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
  EXPECT_FALSE(Text::HasGlyph(U'\U0001F9FF'));
  Text::Shutdown();
}

// The scanner itself: each kind of use in a small source text and a small scene.
class LineHolder : public Component {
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
  LineHolder::StaticType();
  std::vector<TextLineUse> uses;
  ScanSource(
      "ShowMsg(Lang::Translate(9) + Lang::Translate( 38 ));\n  x = Lang::TranslateCons(19);\n"
      "Translate(n); MyTranslate(7); Translate(-1);",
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
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, (std::vector<std::string>{
                       "i12@s.json > LineHolder.Rows[0] > LineHolderRow.Caption", "i19@a.cpp:2",
                       "i31@s.json > set Sign#LineHolder.Rows[2] > LineHolderRow.Caption",
                       "s120@s.json > LineHolder.TextID", "s121@s.json > LineHolder.TextID",
                       "s122@s.json > LineHolder.TextID", "s38@a.cpp:1",
                       "s400@s.json > set Sign#LineHolder.TextID", "s9@a.cpp:1"}));
}

}  // namespace
