// The examples of docs/engine.md as the page shows them: its component was cut out of the page and built
// into this program (NotesComponent.cpp, written by CMake), its scene example loads with that component,
// and its console lines run against the loaded scene.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "app/Console.h"
#include "app/Modules.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/Messages.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Transform.h"
#include "game/core/GameStat.h"

using namespace engine;

// The component example of the page, built from it (NotesComponent.cpp).
const TypeInfo& NotesComponentType();

namespace {

// Reads the whole page as bytes. If the page cannot be opened the result is an empty string, which
// the scene test then reports as a missing example.
std::string Notes() {
  std::ifstream in(TARNEL_SOURCE_DIR "/docs/engine.md", std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The first fenced block of that language.
std::string Block(const std::string& notes, const std::string& language) {
  // The line break right after the language makes the match exact: "json" does not find a block
  // marked "jsonc". A block that is absent or never closed gives an empty string.
  const std::string open = "```" + language + "\n";
  const size_t from = notes.find(open);
  if (from == std::string::npos) return "";
  const size_t start = from + open.size();
  const size_t end = notes.find("```", start);
  return end == std::string::npos ? "" : notes.substr(start, end - start);
}

// Console commands the prose shows in backticks, without those that hold a placeholder.
std::vector<std::string> ConsoleLines(const std::string& notes) {
  std::vector<std::string> lines;
  // Group 1 is the command without its backticks. A space and at least one more character must
  // follow the verb, so a bare `get` in the prose is not taken for a command.
  const std::regex span("`((call|get|set|send|expect) [^`]+)`");
  for (auto it = std::sregex_iterator(notes.begin(), notes.end(), span); it != std::sregex_iterator(); ++it) {
    const std::string line = (*it)[1];
    if (line.find("...") == std::string::npos && line.find("[ARG]") == std::string::npos &&
        line.find("PATH") == std::string::npos)
      lines.push_back(line);
  }
  return lines;
}

// Sets up the full set of game types plus the page's own component, with a save folder that lasts
// for one test.
class EngineNotes : public ::testing::Test {
 protected:
  void SetUp() override {
    Debug::SetConsoleOutput(false);
    ASSERT_TRUE(tarnel::RegisterAllTypes());
    // The page's component is not among the game's modules, so it is asked for separately, before
    // a scene can name it.
    NotesComponentType();
    // The process number keeps test programs that run at the same time out of each other's files.
    saves_ = std::filesystem::temp_directory_path() / ("tarnel-notes-" + std::to_string(::getpid()));
    std::filesystem::create_directories(saves_);
    Application::dataPath = TARNEL_DATA_DIR;
    Application::persistentDataPath = saves_.string();
    GameStat::ResetToStart();
    GameStat::LocalFiles = saves_.string();
  }
  void TearDown() override {
    EngineContext::Reset();
    std::filesystem::remove_all(saves_);
  }
  std::filesystem::path saves_;
};

TEST_F(EngineNotes, TheComponentExampleIsATypeWithWhatItsTableNames) {
  const TypeInfo* hatch = TypeRegistry::Find("Hatch");
  // Compares addresses: the registry must hand back the very same type object, not another one
  // with an equal name.
  ASSERT_EQ(hatch, &NotesComponentType()) << "the page's component registers as Hatch";
  for (const char* field : {"Angle", "Target", "CallName", "Opened", "IsOpen"})
    EXPECT_NE(hatch->FindField(field), nullptr) << field;
  EXPECT_NE(hatch->FindFunction("ResetCount", MessageArg::None), nullptr);
  EXPECT_TRUE(hatch->HasHandler(Messages::Lookup("Click")));
}

TEST_F(EngineNotes, TheSceneExampleLoadsAndItsConsoleLinesRun) {
  const std::string notes = Notes();
  const std::string scene = Block(notes, "json");
  ASSERT_FALSE(scene.empty()) << "no scene example in the page";
  std::vector<std::string> errors;
  auto loaded = SceneLoader::LoadFromText("Example", scene, errors);
  ASSERT_NE(loaded, nullptr) << (errors.empty() ? "" : errors[0]);
  // release() gives up the pointer's ownership, so the scene is not deleted when loaded goes out
  // of scope.
  Engine::InstallScene(loaded.release());
  GameObject* door = GameObject::Find("Door1");
  ASSERT_NE(door, nullptr);
  // The knob is looked up below the door, which shows that the example's nesting survived loading.
  ASSERT_NE(door->transform()->Find("Knob"), nullptr);

  const std::vector<std::string> lines = ConsoleLines(notes);
  // Without a lower bound, a pattern that matched nothing would leave the loop below empty and the
  // test would pass.
  ASSERT_GE(lines.size(), 5u) << "the page shows fewer console lines than it did";
  tarnel::Console console{{[](int n) {
                             for (int i = 0; i < n; ++i) Engine::RunFrame(1.0f / 60);
                           },
                           nullptr}};
  // The lines run in page order on one scene, so each sees what the earlier ones changed.
  for (const std::string& line : lines) {
    // Compared with the count just before, so one failing line is not blamed on those after it.
    const int before = console.failures();
    console.Execute(line);
    EXPECT_EQ(console.failures(), before) << line;
  }
}

}  // namespace
