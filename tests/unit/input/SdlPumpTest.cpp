// The SDL side, fed synthetic events through SDL's own queue. SDL's dummy video driver needs no display.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Application.h"
#include "engine/input/Input.h"
#include "engine/input/InputModule.h"

using namespace engine;

namespace {

// Starts and quits SDL around each test. The module runs with its SDL side on, while Input and
// Application are static and so are put back to a known state both before and after.
class SdlPump : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must be set before SDL_Init, which picks the video driver.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "SDL video: " << SDL_GetError();
    // Drops whatever starting SDL has queued, so that a test sees only the events it pushes.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    InputModule::Initialize(false);
    Input::Reset();
    Input::SetScreenSize(800, 600);
    Application::ResetQuit();
    Application::isFocused = true;
  }
  void TearDown() override {
    InputModule::Shutdown();
    // The handler set by a test captures its locals by reference, so it must not outlive that
    // test.
    Input::SetResizeHandler(nullptr);
    Input::Reset();
    Application::ResetQuit();
    Application::isFocused = true;
    SDL_Quit();
  }
  // SDL copies the event into its queue, so passing the address of the parameter is fine. A result
  // of 1 means queued; 0 would mean that a filter dropped it.
  static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  static SDL_Event Key(Uint32 type, SDL_Scancode sc, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = sc;
    e.key.repeat = repeat;
    return e;
  }
  static SDL_Event Window(Uint8 what, int a = 0, int b = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    e.window.data1 = a;
    e.window.data2 = b;
    return e;
  }
};

TEST_F(SdlPump, DeviceEventsBecomeInput) {
  Push(Key(SDL_KEYDOWN, SDL_SCANCODE_W));
  Push(Key(SDL_KEYDOWN, SDL_SCANCODE_LSHIFT));
  SDL_Event b{};
  b.type = SDL_MOUSEBUTTONDOWN;
  b.button.button = SDL_BUTTON_RIGHT;
  b.button.x = 30;
  b.button.y = 40;
  Push(b);
  SDL_Event m{};
  m.type = SDL_MOUSEMOTION;
  m.motion.x = 50;
  m.motion.y = 60;
  m.motion.xrel = 5;
  // SDL counts y downwards, so -10 becomes +1.0 on Mouse Y after the sign change and the factor of
  // a tenth.
  m.motion.yrel = -10;  // up the screen
  Push(m);
  SDL_Event f{};
  f.type = SDL_FINGERDOWN;
  f.tfinger.fingerId = 987654321;
  // SDL gives finger positions as fractions of the window: 0.5 * 800 = 400, and 0.25 * 600 = 150
  // from the top, which reads as 450 from the bottom.
  f.tfinger.x = 0.5f;
  f.tfinger.y = 0.25f;
  Push(f);
  InputModule::BeginFrame();

  EXPECT_TRUE(Input::GetKeyDown(KeyCode::W));
  EXPECT_TRUE(Input::GetKey(KeyCode::LeftShift));
  EXPECT_TRUE(Input::GetMouseButtonDown(1)) << "right button is button 1";
  EXPECT_EQ(Input::mousePosition(), Vector3(50, 540, 0));
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.5f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), 1.0f);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0) << "device finger ids become small numbers";
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(400, 450));

  const auto& ev = Input::FrameEvents();
  // Five pushes give six events, because the button press first moves the mouse to its own (30,
  // 40). The order is W, LeftShift, move, button, move, touch.
  ASSERT_EQ(ev.size(), 6u);
  EXPECT_EQ(ev[0].type, InputEvent::KeyDown);
  EXPECT_EQ(ev[2].type, InputEvent::MouseMove);
  EXPECT_EQ(ev[3].type, InputEvent::MouseDown);
  EXPECT_EQ(ev[3].position, Vector2(30, 40));
  EXPECT_EQ(ev[5].type, InputEvent::TouchBegan);

  Push(Key(SDL_KEYDOWN, SDL_SCANCODE_W, 1));  // auto-repeat is not a new press
  Push(Key(SDL_KEYUP, SDL_SCANCODE_LSHIFT));
  // Reuses the event with its device finger id, so the end is matched to the touch that began
  // above.
  f.type = SDL_FINGERUP;
  Push(f);
  InputModule::BeginFrame();
  EXPECT_TRUE(Input::GetKey(KeyCode::W));
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::W));
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::LeftShift));
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(SdlPump, WindowEventsReachTheApplication) {
  int resized = 0;
  // Packs both sizes into one number, so a single comparison checks width and height.
  Input::SetResizeHandler([&](int w, int h) { resized = w * 10000 + h; });
  Push(Window(SDL_WINDOWEVENT_FOCUS_LOST));
  Push(Window(SDL_WINDOWEVENT_SIZE_CHANGED, 1024, 768));
  InputModule::BeginFrame();
  EXPECT_FALSE(Application::isFocused);
  EXPECT_EQ(Input::screenWidth(), 1024);
  EXPECT_EQ(Input::screenHeight(), 768);
  EXPECT_EQ(resized, 1024 * 10000 + 768);
  EXPECT_FALSE(Application::QuitRequested());

  Push(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
  SDL_Event q{};
  q.type = SDL_QUIT;
  Push(q);
  InputModule::BeginFrame();
  EXPECT_TRUE(Application::isFocused);
  EXPECT_TRUE(Application::QuitRequested());
}

TEST_F(SdlPump, HeadlessRunsLeaveSdlEventsAlone) {
  // Initializes again over the fixture's setup, this time headless.
  InputModule::Initialize(true);
  Push(Key(SDL_KEYDOWN, SDL_SCANCODE_W));
  InputModule::BeginFrame();
  EXPECT_FALSE(Input::GetKey(KeyCode::W));
  // Peeking leaves the queue as it is; the count of 1 shows that BeginFrame did not take the key
  // event out.
  EXPECT_EQ(SDL_PeepEvents(nullptr, 1, SDL_PEEKEVENT, SDL_KEYDOWN, SDL_KEYDOWN), 1);
}

}  // namespace
