// The shipped back end: controls reach Canvas (the null renderer counts its calls), the screen size comes
// from Canvas and events from the input module.
#include <gtest/gtest.h>

#include "engine/gui/GUI.h"
#include "engine/gui/GuiBackend.h"
#include "engine/gui/GuiPasses.h"
#include "engine/input/Input.h"
#include "engine/input/InputModule.h"
#include "engine/render/Canvas.h"

using namespace engine;

namespace {

TEST(CanvasPath, ControlsDrawThroughCanvasOnlyInRepaint) {
  Input::Reset();
  GuiPasses passes(CanvasGuiBackend());
  UnitVertex quad[4] = {};
  int texture = 0;
  std::vector<size_t> countsDuringPasses;
  Vector2 size;
  const size_t before = Canvas::CommandCount();
  passes.Run([&] {
    countsDuringPasses.push_back(Canvas::CommandCount());
    size = GUI::ScreenSize();
    GUI::Label(Rect(0, 0, 100, 20), "label");
    GUI::Button(Rect(0, 20, 100, 20), "button");
    GUI::DrawTexture(Rect(0, 40, 10, 10), reinterpret_cast<const Texture*>(&texture));
    GUI::DrawUnitQuads(quad, 4);
  });
  EXPECT_EQ(size, Vector2(Canvas::ScreenWidth(), Canvas::ScreenHeight()));
  for (size_t n : countsDuringPasses) EXPECT_EQ(n, before);
  // Label text, button background and caption, texture, quads.
  EXPECT_EQ(Canvas::CommandCount() - before, 5u);
}

TEST(CanvasPath, InjectedClickPressesAButton) {
  InputModule::Initialize(true);
  Input::Reset();
  GuiPasses passes(CanvasGuiBackend());
  int clicks = 0;
  auto gui = [&] { clicks += GUI::Button(Rect(100, 100, 100, 50), "Go"); };
  Input::InjectMouseMove(Vector2(150, 120));
  Input::InjectMouseButton(0, true);
  Input::InjectMouseButton(0, false);
  for (int frame = 0; frame < 3; ++frame) {
    InputModule::BeginFrame();
    passes.Run(gui);
  }
  EXPECT_EQ(clicks, 1);
  InputModule::Shutdown();
}

}  // namespace
