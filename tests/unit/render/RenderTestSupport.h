/*
 * Gives each test its own data folder, an empty asset cache and a fresh scene, and puts the data
 * path back afterwards. LogCatcher can be added inside a test to collect errors logged while it
 * lives.
 */
#pragma once
// Shared set-up of the render tests: an empty running scene with the module's types registered, and a
// private data folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Asset.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/render/Render.h"

namespace rendertest {

// The listener holds this object's address, so a catcher must stay where it was made until its
// destructor removes the listener.
struct LogCatcher {
  std::vector<std::string> errors;
  int id;
  LogCatcher() {
    id = engine::Debug::AddListener([this](engine::LogLevel l, std::string_view m) {
      if (l == engine::LogLevel::Error) errors.emplace_back(m);
    });
  }
  ~LogCatcher() { engine::Debug::RemoveListener(id); }
  bool Saw(std::string_view part) const {
    for (const auto& e : errors)
      if (e.find(part) != std::string::npos) return true;
    return false;
  }
};

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Debug::SetConsoleOutput(false);
    engine::RegisterRenderTypes();
    // The process id and test name keep test programs running side by side out of each other's
    // folders.
    dataDir_ = std::filesystem::temp_directory_path() /
               ("tarnel-render-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dataDir_);
    savedDataPath_ = engine::Application::dataPath;
    engine::Application::dataPath = dataDir_.string();
    engine::Assets::Clear();
    engine::Engine::InstallScene(new engine::Scene("RenderTest"));
  }
  // The scene goes first, then the assets, and the folder last.
  void TearDown() override {
    engine::Engine::InstallScene(nullptr);
    engine::Assets::Clear();
    engine::Application::dataPath = savedDataPath_;
    std::filesystem::remove_all(dataDir_);
  }
  void WriteData(const std::string& relative, const std::string& text) {
    const auto path = dataDir_ / relative;
    std::filesystem::create_directories(path.parent_path());
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // test loads it.
    std::ofstream(path, std::ios::binary) << text;
  }
  std::filesystem::path dataDir_;
  std::string savedDataPath_;
};

}  // namespace rendertest
