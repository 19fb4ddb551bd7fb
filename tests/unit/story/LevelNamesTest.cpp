// The levels the game travels to and the handlers its dialogs call: every level name the code or a scene
// loads is a shipped scene or one of the levels still being built (the game answers those by going back
// to the menu), no name leads into a development yard (only the command line's --scene opens one), and
// every handler a dialog reply calls exists. The scene validator checks the other handler fields; a
// reply's name is a level or a handler by the reply's kind, so it is checked here.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "engine/core/TypeRegistry.h"
#include "game/core/GameCore.h"
#include "game/story/GameStory.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

const fs::path kData = TARNEL_DATA_DIR;
const fs::path kSources = TARNEL_SOURCE_DIR;

const std::set<std::string> kNotYetBuilt = {};
const std::set<std::string> kYards = {"Sandbox", "MazeTest", "CorridorTest", "CombatTest"};

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Name -> the first file that names it.
using Named = std::map<std::string, std::string>;

struct DataNames {
  Named levels, replyHandlers;
};

void Walk(const json& v, const std::string& file, DataNames& out) {
  if (v.is_array())
    for (const json& x : v) Walk(x, file, out);
  if (!v.is_object()) return;
  auto text = [&](const char* key) { return v.contains(key) && v[key].is_string() ? v[key].get<std::string>() : ""; };
  const std::string doAfter = text("DoAfter");
  if (doAfter == "LoadLevel") out.levels.emplace(text("MessageToCall"), file);
  if (doAfter == "CallObect") out.replyHandlers.emplace(text("MessageToCall"), file);
  if (text("Action") == "LoadLevel") out.levels.emplace(text("CallMessege"), file);
  for (const char* key : {"MainScene", "LoadLevelName"})
    if (!text(key).empty()) out.levels.emplace(text(key), file);
  if (doAfter.empty() && !text("LoadLevel").empty()) out.levels.emplace(text("LoadLevel"), file);
  for (const auto& [key, x] : v.items()) Walk(x, file, out);
}

DataNames ScanData() {
  DataNames out;
  for (const char* dir : {"scenes", "prefabs"})
    for (const auto& e : fs::directory_iterator(kData / dir)) {
      if (e.path().extension() != ".json") continue;
      const json doc = json::parse(ReadAll(e.path()), nullptr, true, true);  // comments allowed
      Walk(doc, e.path().filename().string(), out);
    }
  return out;
}

Named LevelsInCode() {
  Named named;
  const std::regex call(R"((LoadAt|LoadingScreen|LoadLevel|LoadSceneAtEndOfFrame)\("(\w+)\")");
  for (const char* dir : {"game", "app"})
    for (const auto& e : fs::recursive_directory_iterator(kSources / dir)) {
      if (e.path().extension() != ".cpp" && e.path().extension() != ".h") continue;
      const std::string text = ReadAll(e.path());
      for (std::sregex_iterator m(text.begin(), text.end(), call), end; m != end; ++m)
        named.emplace((*m)[2].str(), e.path().lexically_relative(kSources).string());
    }
  named.erase("Load");  // the loading screen's word for the saved game, not a level
  return named;
}

std::set<std::string> ShippedScenes() {
  std::set<std::string> out;
  for (const auto& e : fs::directory_iterator(kData / "scenes"))
    if (e.path().extension() == ".json") out.insert(e.path().stem().string());
  return out;
}

}  // namespace

TEST(LevelNames, EveryLevelTheGameLoadsIsShippedOrStillBeingBuilt) {
  Named named = LevelsInCode();
  for (const auto& [level, where] : ScanData().levels) named.emplace(level, where);
  const auto shipped = ShippedScenes();
  // The story's travel and the menu's new game are found: an empty scan would pass everything.
  ASSERT_TRUE(named.count("Ending") && named.count("Bunker") && named.count("Forest"));
  for (const auto& [level, where] : named) {
    EXPECT_TRUE(shipped.count(level) || kNotYetBuilt.count(level)) << where << " loads \"" << level << "\"";
    EXPECT_FALSE(kYards.count(level)) << where << " leads into the yard \"" << level << "\"";
  }
  for (const std::string& level : kNotYetBuilt) {
    EXPECT_FALSE(shipped.count(level)) << level << " ships now: take it off the list of levels being built";
    EXPECT_TRUE(named.count(level)) << level << " is loaded by nothing: take it off the list";
  }
}

TEST(LevelNames, EveryDialogReplyCallsAHandlerThatExists) {
  RegisterGameCoreTypes();
  RegisterGameStoryTypes();
  const Named calls = ScanData().replyHandlers;
  ASSERT_TRUE(calls.count("StartDMissionAndMove")) << "the briefings' replies are found";
  for (const auto& [name, where] : calls)
    EXPECT_TRUE(engine::TypeRegistry::AnyHandler(name)) << where << ": a reply calls \"" << name << "\"";
}
