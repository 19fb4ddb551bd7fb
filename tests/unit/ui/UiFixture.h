#pragma once
// A scene with one interface component, driven pass by pass over a recording back end at 1280 x 720.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "../gui/RecordingBackend.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/gui/GuiPasses.h"
#include "game/core/GameCore.h"
#include "game/core/GameStat.h"
#include "game/core/Inventory.h"
#include "game/core/Lang.h"
#include "game/core/TarnelCore.h"
#include "game/ui/AllGUI.h"
#include "game/ui/GLBox.h"
#include "game/ui/GameUi.h"

namespace uitest {

using namespace engine;
using guitest::DrawCall;

class Ui : public ::testing::Test {
 protected:
  guitest::RecordingBackend rec;
  std::unique_ptr<GuiPasses> passes;
  AllGUI* gui = nullptr;
  std::filesystem::path dir;

  void SetUp() override {
    Debug::SetConsoleOutput(false);
    RegisterGameCoreTypes();
    RegisterGameUiTypes();
    dir = std::filesystem::temp_directory_path() /
          ("tarnel-ui-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    Application::dataPath = TARNEL_DATA_DIR;
    Application::persistentDataPath = dir.string();
    Lang::Reset();
    GameStat::ResetToStart();
    TarnelCore::LoadingScreen = 0;
    TarnelCore::Item.fill(0);
    TarnelAssets::Inventory::AllItemsStatic.fill({});
    AllGUI::LevelToLoad.clear();
    AllGUI::CoolDown = 0;
    AllGUI::ShowType = 0;
    GLBox::Reset();
    Time::Current().deltaTime = 1.0f / 60;
    rec.screen = {1280, 720};
    passes = std::make_unique<GuiPasses>(rec);
    Engine::InstallScene(new Scene("Level"));
    gui = GameObject::Create("Interface")->AddComponent<AllGUI>();
    gui->AllButtons.clear();
    gui->AllButtons.reserve(100);  // rows handed out by AddRow stay put
    gui->Start();
  }
  void TearDown() override {
    Engine::InstallScene(nullptr);
    std::filesystem::remove_all(dir);
  }

  // One frame of interface passes (layout, one per event, repaint).
  void Frame(std::vector<InputEvent> events = {}) {
    rec.events = std::move(events);
    rec.calls.clear();
    passes->Run([&] { gui->OnGUI(); });
  }
  // A press and release in the middle of r, after a frame that laid the controls out.
  void Click(const Rect& r) {
    Frame();
    const float x = r.x + r.width / 2, y = r.y + r.height / 2;
    Frame({guitest::Down(x, y), guitest::Up(x, y)});
  }
  // The text drawn in the last repaint whose string is s, or null.
  const DrawCall* TextCall(const std::string& s) const {
    for (const DrawCall& c : rec.calls)
      if (c.kind == DrawCall::kText && c.text == s) return &c;
    return nullptr;
  }
  static bool Inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f &&
           inner.x + inner.width <= outer.x + outer.width + 0.5f &&
           inner.y + inner.height <= outer.y + outer.height + 0.5f;
  }
  Buttons& AddRow(ModeButton mode, float x, float y, float w = 0.2f, float h = 0.1f) {
    Buttons b;
    b.Mode = mode;
    b.ShowOnMenState = 0;
    b.Position = {x, y};
    b.Size = {w, h};
    gui->AllButtons.push_back(b);
    return gui->AllButtons.back();
  }
};

}  // namespace uitest
