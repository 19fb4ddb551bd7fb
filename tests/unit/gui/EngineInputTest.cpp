// The interface inside the engine's frame, fed by the real input module (injections, as the console and
// scripts use them). Drawing is still recorded here; Canvas is the renderer's to check.
#include <gtest/gtest.h>

#include "RecordingBackend.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/gui/Event.h"
#include "engine/gui/GUI.h"
#include "engine/gui/GuiService.h"
#include "engine/input/Input.h"
#include "engine/input/InputModule.h"

using namespace guitest;

class ClickProbe : public engine::Component {
  TARNEL_COMPONENT(ClickProbe, engine::Component)
 public:
  int clicks = 0;
  std::vector<engine::EventType> passes;
  void OnGUI() override {
    passes.push_back(engine::Event::current().type);
    engine::GUI::Label(engine::Rect(0, 0, 100, 20), "hello");
    if (engine::GUI::Button(engine::Rect(100, 100, 100, 50), "Go")) ++clicks;
  }
};
void ClickProbe::Reflect(engine::TypeBuilder<ClickProbe>&) {}
TARNEL_IMPLEMENT(ClickProbe, "ClickProbe")

// Leaves the interface half transparent and drawn on top, as a careless component would.
class Careless : public engine::Component {
  TARNEL_COMPONENT(Careless, engine::Component)
 public:
  void OnGUI() override {
    engine::GUI::color = engine::Color(1, 1, 1, 0.5f);
    engine::GUI::depth = -10;
  }
};
void Careless::Reflect(engine::TypeBuilder<Careless>&) {}
TARNEL_IMPLEMENT(Careless, "Careless")

namespace {

// Draws are recorded; events and the mouse come from the input module, as in the shipped back end.
class InputDrivenBackend : public RecordingBackend {
 public:
  Vector2 MousePosition() override {
    Vector3 m = Input::mousePosition();
    return {m.x, static_cast<float>(Input::screenHeight()) - m.y};
  }
  const std::vector<InputEvent>& FrameEvents() override { return Input::FrameEvents(); }
};

class EngineInput : public ::testing::Test {
 protected:
  InputDrivenBackend backend;
  ClickProbe* probe = nullptr;

  void SetUp() override {
    ClickProbe::StaticType();
    Careless::StaticType();
    InputModule::Initialize(true);
    Input::Reset();
    Input::SetScreenSize(800, 600);
    Gui::Initialize(backend);
    Engine::InstallScene(new Scene("GuiTest"));
    probe = Engine::ActiveScene()->CreateObject("Interface")->AddComponent<ClickProbe>();
    Engine::RunFrame(1 / 60.f);  // settle start-up
    probe->passes.clear();
    backend.calls.clear();
  }
  void TearDown() override {
    Engine::InstallScene(nullptr);
    Gui::Shutdown();
    InputModule::Shutdown();
  }
};

TEST_F(EngineInput, AClickPlaysThroughTheFramesPasses) {
  Input::InjectMouseMove(Vector2(150, 125));
  Input::InjectMouseButton(0, true);
  Input::InjectMouseButton(0, false);
  Engine::RunFrame(1 / 60.f);
  // Move and press; input holds a release back to the next frame so polling code sees both edges.
  const std::vector<EventType> first = {EventType::Layout, EventType::MouseMove, EventType::MouseDown,
                                        EventType::Repaint};
  EXPECT_EQ(probe->passes, first);
  EXPECT_EQ(probe->clicks, 0);
  // One repaint's worth: label text, button background and caption.
  EXPECT_EQ(backend.calls.size(), 3u);

  probe->passes.clear();
  Engine::RunFrame(1 / 60.f);
  const std::vector<EventType> second = {EventType::Layout, EventType::MouseUp, EventType::Repaint};
  EXPECT_EQ(probe->passes, second);
  EXPECT_EQ(probe->clicks, 1);

  // Pressed outside, released on the button: no click.
  Input::InjectMouseMove(Vector2(10, 10));
  Input::InjectMouseButton(0, true);
  Engine::RunFrame(1 / 60.f);
  Input::InjectMouseMove(Vector2(150, 125));
  Input::InjectMouseButton(0, false);
  Engine::RunFrame(1 / 60.f);
  EXPECT_EQ(probe->clicks, 1);
}

TEST_F(EngineInput, ATapIsAPress) {
  Input::InjectTouch(2, TouchPhase::Began, Vector2(120, 110));
  Engine::RunFrame(1 / 60.f);
  EXPECT_EQ(probe->clicks, 0);
  Input::InjectTouch(2, TouchPhase::Ended, Vector2(130, 115));
  Engine::RunFrame(1 / 60.f);
  EXPECT_EQ(probe->clicks, 1);
}

TEST_F(EngineInput, EachComponentStartsWithFreshColourAndDepth) {
  // The careless component runs first; the probe's label must still be opaque.
  Engine::InstallScene(new Scene("GuiTest"));
  Engine::ActiveScene()->CreateObject("Careless")->AddComponent<Careless>();
  probe = Engine::ActiveScene()->CreateObject("Interface")->AddComponent<ClickProbe>();
  backend.calls.clear();
  Engine::RunFrame(1 / 60.f);
  ASSERT_FALSE(backend.calls.empty());
  for (const DrawCall& d : backend.calls) {
    if (d.kind == DrawCall::kText) {
      EXPECT_FLOAT_EQ(d.color.a, 1.f) << d.text;
    }
  }
}

TEST_F(EngineInput, ShutdownLeavesOnGuiWithoutPasses) {
  Gui::Shutdown();
  Input::InjectMouseButton(0, true);
  Engine::RunFrame(1 / 60.f);
  // The engine then calls OnGUI once; nothing draws outside the passes.
  ASSERT_EQ(probe->passes.size(), 1u);
  EXPECT_TRUE(backend.calls.empty());
}

}  // namespace
