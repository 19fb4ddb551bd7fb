/*
 * Runs the renderer in headless mode and checks what can be seen without a picture: canvas
 * commands counted per frame, the reported size, and the errors for a screenshot or a window that
 * cannot be had. Each test starts the renderer itself, and the fixture shuts it down before the
 * scene goes.
 */
#include <cstdlib>

#include "RenderTestSupport.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/render/Canvas.h"
#include "engine/render/CanvasCommands.h"

using namespace engine;

namespace {

// Draws a few interface calls in every interface pass.
class Hud : public Component {
  TARNEL_COMPONENT(Hud, Component)
 public:
  int calls = 3;
  void OnGUI() override {
    for (int i = 0; i < calls; ++i) Canvas::DrawRect(Rect(0, 0, 10, 10), Color(1, 0, 0, 1));
  }
};
void Hud::Reflect(TypeBuilder<Hud>&) {}
TARNEL_IMPLEMENT(Hud, "RenderTestHud")

class NullRenderer : public rendertest::SceneTest {
 protected:
  // Runs after each test, including one where Initialize failed, so Shutdown has to cope with a
  // renderer that is not running.
  void TearDown() override {
    Render::Shutdown();
    SceneTest::TearDown();
  }
};

TEST_F(NullRenderer, CountsCanvasCallsPerFrameAndReportsItsSize) {
  ASSERT_TRUE(Render::Initialize(true, 640, 360));
  EXPECT_TRUE(Render::IsHeadless());
  EXPECT_EQ(Canvas::ScreenWidth(), 640);
  EXPECT_EQ(Canvas::ScreenHeight(), 360);
  auto* hud = GameObject::Create("Hud")->AddComponent<Hud>();
  Engine::RunFrame(1 / 60.f);
  EXPECT_EQ(Canvas::CommandCount(), 3u);
  hud->calls = 1;
  Engine::RunFrame(1 / 60.f);
  EXPECT_EQ(Canvas::CommandCount(), 1u) << "each frame starts empty";
  const UnitVertex quad[6] = {};
  // Six vertices hold one whole quad of 4, so the command must count 4.
  Canvas::DrawUnitQuads(quad, 6);  // the two extra vertices are not a quad
  ASSERT_EQ(Canvas::Commands().back().vertexCount, 4u);
}

// Asked twice: before any renderer runs, then with a headless one.
TEST_F(NullRenderer, ScreenshotNeedsARenderer) {
  rendertest::LogCatcher log;
  const std::string path = (dataDir_ / "shot.png").string();
  EXPECT_FALSE(Render::Screenshot(path)) << "nothing running";
  ASSERT_TRUE(Render::Initialize(true, 320, 200));
  EXPECT_FALSE(Render::Screenshot(path));
  EXPECT_TRUE(log.Saw("shot.png"));
  EXPECT_TRUE(log.Saw("headless"));
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(NullRenderer, WindowWithoutDisplayFailsWithAHint) {
  const char* display = std::getenv("DISPLAY");
  // An empty DISPLAY counts as no display.
  if (display && *display) GTEST_SKIP() << "a display is available here";
  rendertest::LogCatcher log;
  EXPECT_FALSE(Render::Initialize(false, 320, 200));
  EXPECT_FALSE(Render::Initialized());
  EXPECT_NE(Render::LastError().find("--headless"), std::string::npos) << Render::LastError();
  EXPECT_TRUE(log.Saw("--headless"));
}

}  // namespace
