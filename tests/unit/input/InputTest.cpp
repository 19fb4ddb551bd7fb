/*
 * Exercises the polling side of input (keys, mouse, axes, touches, the per-frame event list) and
 * the key names used in scene data. Most tests queue raw input with the Inject calls, step with
 * InputModule::BeginFrame, then read the static Input functions; nothing injected is visible
 * before that step. A press and release that arrive together are spread over two frames, a rule
 * that several tests rely on. One test drives an InputState directly to reach the gamepad sticks.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/LoadContext.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/input/InputModule.h"
#include "engine/input/InputState.h"

using namespace engine;

namespace {

// Input is static and shared by the whole process, so it is reset on both sides of a test; a key
// left held would otherwise leak into the next one. The 800x600 screen is what the flipped y
// values below are worked out from.
class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Debug::SetConsoleOutput(false);
    Input::Reset();
    Input::SetScreenSize(800, 600);
  }
  void TearDown() override { Input::Reset(); }
  // Applies what was injected since the last call and ends the one-frame states such as down and
  // up.
  static void Frame() { InputModule::BeginFrame(); }

  struct KeyFrame {
    bool held, down, up;
  };
  static KeyFrame Of(KeyCode k) { return {Input::GetKey(k), Input::GetKeyDown(k), Input::GetKeyUp(k)}; }
  // A failed check reports a line in this helper, so the text in when is what identifies the step.
  static void ExpectKey(KeyCode k, bool held, bool down, bool up, const char* when) {
    KeyFrame f = Of(k);
    EXPECT_EQ(f.held, held) << when;
    EXPECT_EQ(f.down, down) << when;
    EXPECT_EQ(f.up, up) << when;
  }
};

TEST_F(InputTest, KeyIsPressedOnceThenHeldThenReleasedOnce) {
  Input::InjectKey(KeyCode::W, true);
  ExpectKey(KeyCode::W, false, false, false, "injection waits for the next frame");
  Frame();
  ExpectKey(KeyCode::W, true, true, false, "frame of the press");
  EXPECT_TRUE(Input::anyKey());
  Frame();
  ExpectKey(KeyCode::W, true, false, false, "held in the next frame");
  Input::InjectKey(KeyCode::W, true);  // a repeat press changes nothing
  Frame();
  ExpectKey(KeyCode::W, true, false, false, "repeat press");
  Input::InjectKey(KeyCode::W, false);
  Frame();
  ExpectKey(KeyCode::W, false, false, true, "frame of the release");
  EXPECT_FALSE(Input::anyKey());
  Frame();
  ExpectKey(KeyCode::W, false, false, false, "after the release");
  ExpectKey(KeyCode::S, false, false, false, "another key");
}

TEST_F(InputTest, PressAndReleaseInOneFrameIsHeldForOneFrame) {
  // A scripted "key press" or a tap faster than a frame must still be seen by code that polls GetKey.
  Input::InjectKey(KeyCode::Space, true);
  // Held back to the second frame, because applying it at once would leave the key up by the time
  // anyone polls.
  Input::InjectKey(KeyCode::Space, false);
  // Queued after the held-back release, yet still applied in the first frame: the delay concerns
  // one key, not the rest of the queue.
  Input::InjectKey(KeyCode::E, true);
  Frame();
  ExpectKey(KeyCode::Space, true, true, false, "first frame");
  EXPECT_TRUE(Input::GetKey(KeyCode::E)) << "other keys are not held back";
  Frame();
  ExpectKey(KeyCode::Space, false, false, true, "second frame");
  Frame();
  ExpectKey(KeyCode::Space, false, false, false, "third frame");
}

TEST_F(InputTest, MouseButtonsAreTheMouseKeys) {
  // The two buttons are pressed by different routes, one as a key and one as a button, and each is
  // then read back the other way round.
  Input::InjectKey(KeyCode::Mouse1, true);
  Input::InjectMouseButton(0, true);
  Frame();
  EXPECT_TRUE(Input::GetMouseButton(1));
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
  EXPECT_TRUE(Input::GetKey(KeyCode::Mouse0));
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Mouse0));
  Input::InjectMouseButton(1, false);
  Frame();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Mouse1));
  EXPECT_FALSE(Input::GetMouseButton(1));
  EXPECT_TRUE(Input::GetMouseButton(0));
  // Button numbers out of range read as not pressed.
  EXPECT_FALSE(Input::GetMouseButton(-1));
  EXPECT_FALSE(Input::GetMouseButton(99));
}

TEST_F(InputTest, MousePositionHasItsOriginBottomLeft) {
  Input::InjectMouseMove(Vector2(100, 150));
  Frame();
  // Injected positions count from the top: 600 - 150 = 450.
  EXPECT_EQ(Input::mousePosition(), Vector3(100, 450, 0));
  Input::SetScreenSize(800, 1000);
  // No Frame() in between: the flip happens on reading, now 1000 - 150 = 850.
  EXPECT_EQ(Input::mousePosition(), Vector3(100, 850, 0)) << "the flip follows the screen size";
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0) << "moving the pointer to a place is not a look";
}

TEST_F(InputTest, MouseAxesArePixelsThisFrameTimesATenth) {
  // Deltas within a frame add up before scaling: (10 + 4) * 0.1 = 1.4 and (-5 + 1) * 0.1 = -0.4.
  // Unlike injected positions, y is not flipped here.
  Input::InjectMouseDelta(Vector2(10, -5));
  Input::InjectMouseDelta(Vector2(4, 1));
  Frame();
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 1.4f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -0.4f);
  // A frame without deltas brings the axes back to zero.
  Frame();
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), 0);
}

TEST_F(InputTest, MovementAxesFromKeys) {
  struct Case {
    std::vector<KeyCode> keys;
    float horizontal, vertical;
  };
  const Case cases[] = {
      {{}, 0, 0},
      {{KeyCode::W}, 0, 1},
      {{KeyCode::S}, 0, -1},
      {{KeyCode::W, KeyCode::S}, 0, 0},
      {{KeyCode::A}, -1, 0},
      {{KeyCode::D, KeyCode::UpArrow}, 1, 1},
      {{KeyCode::LeftArrow, KeyCode::DownArrow}, -1, -1},
      {{KeyCode::D, KeyCode::RightArrow}, 1, 0},  // two keys for one side do not add up
  };
  for (const Case& c : cases) {
    // Drops the keys held by the previous row, which would otherwise count in this one.
    Input::Reset();
    for (KeyCode k : c.keys) Input::InjectKey(k, true);
    Frame();
    std::string keys;
    for (KeyCode k : c.keys) keys += std::string(KeyName(k)) + " ";
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), c.horizontal) << keys;
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), c.vertical) << keys;
  }
}

// Works on a local InputState, so it needs neither the fixture nor a reset, and Apply takes effect
// at once instead of at the next frame.
TEST(InputStateTest, GamepadSticksDriveTheSameAxes) {
  InputState s;
  s.NewFrame();
  // Both y values change sign: the left stick's -1 reads as Vertical 1, the right stick's 0.2 as
  // Mouse Y -0.2.
  s.SetSticks(Vector2(0.5f, -1), Vector2(0.4f, 0.2f));  // devices report y down
  bool known = false;
  EXPECT_FLOAT_EQ(s.GetAxis("Horizontal", known), 0.5f);
  EXPECT_FLOAT_EQ(s.GetAxis("Vertical", known), 1) << "stick pushed away is forward";
  EXPECT_FLOAT_EQ(s.GetAxis("Mouse X", known), 0.4f);
  EXPECT_FLOAT_EQ(s.GetAxis("Mouse Y", known), -0.2f);
  s.Apply(RawInput::KeyEvent(KeyCode::W, true));
  s.Apply(RawInput::Delta(Vector2(10, 0)));
  // Key and stick give 1 + 1, limited to 1. The look axis below has no such limit at this size: 10
  // * 0.1 + 0.4 = 1.4.
  EXPECT_FLOAT_EQ(s.GetAxis("Vertical", known), 1) << "keys and stick together stay within -1..1";
  EXPECT_FLOAT_EQ(s.GetAxis("Mouse X", known), 1.4f) << "mouse and stick add up";
  EXPECT_TRUE(known);
}

TEST_F(InputTest, UnknownAxisIsZeroAndReportedOnce) {
  std::vector<std::string> errors;
  // The listener captures a local vector by reference, so it must be removed before the test
  // returns; the id is kept for that.
  int id = Debug::AddListener([&](LogLevel level, std::string_view m) {
    if (level == LogLevel::Error) errors.emplace_back(m);
  });
  // The axis is read twice, yet the list must hold a single error that names it.
  EXPECT_EQ(Input::GetAxis("Jump"), 0);
  EXPECT_EQ(Input::GetAxis("Jump"), 0);
  Debug::RemoveListener(id);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Jump"), std::string::npos);
}

TEST_F(InputTest, TouchGoesThroughItsPhasesAndVanishesAfterEnding) {
  Input::InjectTouch(3, TouchPhase::Began, Vector2(100, 200));
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  Touch t = Input::GetTouch(0);
  EXPECT_EQ(t.fingerId, 3);
  EXPECT_EQ(t.phase, TouchPhase::Began);
  // 600 - 200 = 400, the same flip as for the mouse.
  EXPECT_EQ(t.position, Vector2(100, 400));  // origin bottom left
  EXPECT_EQ(t.deltaPosition, Vector2(0, 0));

  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary) << "no movement in this frame";

  // Two moves in one frame give one Moved touch. Its delta runs from the last frame's position: x
  // 130 - 100 = 30, and y 200 - 180 = 20 after the flip.
  Input::InjectTouch(3, TouchPhase::Moved, Vector2(110, 190));
  Input::InjectTouch(3, TouchPhase::Moved, Vector2(130, 180));
  Frame();
  t = Input::GetTouch(0);
  EXPECT_EQ(t.phase, TouchPhase::Moved);
  EXPECT_EQ(t.position, Vector2(130, 420));
  EXPECT_EQ(t.deltaPosition, Vector2(30, 20)) << "moves add up; upwards is positive";

  Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(0, 0));

  Input::InjectTouch(3, TouchPhase::Ended, Vector2(130, 180));
  Frame();
  // An ended touch is still listed for one frame, so that code polling touches can see the end.
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);

  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
}

// The touch version of the press-and-release rule: both fingers begin and end before the first
// Frame(), so each end is put off to the second, and the third finds no touches.
TEST_F(InputTest, QuickTapShowsBeganThenEnded) {
  Input::InjectTouch(0, TouchPhase::Began, Vector2(10, 10));
  Input::InjectTouch(1, TouchPhase::Began, Vector2(500, 10));
  Input::InjectTouch(0, TouchPhase::Ended, Vector2(10, 10));
  Input::InjectTouch(1, TouchPhase::Canceled, Vector2(500, 10));
  Frame();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
  Frame();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Canceled);
  // The interface must tell a lifted finger from one the system took away.
  std::vector<InputEvent::Type> ends;
  // Reads the second frame's list; the TouchBegan events were in the first.
  for (const InputEvent& e : Input::FrameEvents())
    if (e.type == InputEvent::TouchEnded || e.type == InputEvent::TouchCanceled) ends.push_back(e.type);
  EXPECT_EQ(ends, (std::vector<InputEvent::Type>{InputEvent::TouchEnded, InputEvent::TouchCanceled}));
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, TouchesKeepTheOrderTheyBeganIn) {
  Input::InjectTouch(7, TouchPhase::Began, Vector2(1, 1));
  Input::InjectTouch(2, TouchPhase::Began, Vector2(2, 2));
  Frame();
  // Finger 7 ends but keeps index 0 for this frame, and finger 5 joins at the back, giving 7, 2,
  // 5.
  Input::InjectTouch(7, TouchPhase::Ended, Vector2(1, 1));
  Input::InjectTouch(5, TouchPhase::Began, Vector2(3, 3));
  Input::InjectTouch(9, TouchPhase::Ended, Vector2(3, 3));  // never began: ignored
  Frame();
  ASSERT_EQ(Input::touchCount(), 3);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 2);
  EXPECT_EQ(Input::GetTouch(2).fingerId, 5);
  Frame();
  // With 7 gone, finger 2 moves down from index 1 to 0. An index is therefore good for one frame
  // only, and fingerId is what follows a touch.
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 2);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 5);
}

TEST_F(InputTest, FrameEventsKeepArrivalOrderForOneFrame) {
  Input::InjectMouseMove(Vector2(40, 50));
  Input::InjectMouseButton(0, true);
  Input::InjectKey(KeyCode::Escape, true);
  Input::InjectTouch(1, TouchPhase::Began, Vector2(7, 8));
  Input::InjectMouseButton(0, false);  // released in the frame it was pressed: next frame
  Input::InjectMouseMove(Vector2(60, 70));
  Frame();
  const auto& ev = Input::FrameEvents();
  // Six were injected and five arrive: the button release waits, and the later move to (60, 70)
  // overtakes it.
  ASSERT_EQ(ev.size(), 5u);
  EXPECT_EQ(ev[0].type, InputEvent::MouseMove);
  EXPECT_EQ(ev[0].position, Vector2(40, 50));
  EXPECT_EQ(ev[1].type, InputEvent::MouseDown);
  EXPECT_EQ(ev[1].button, 0);
  EXPECT_EQ(ev[1].position, Vector2(40, 50));
  EXPECT_EQ(ev[2].type, InputEvent::KeyDown);
  EXPECT_EQ(ev[2].key, KeyCode::Escape);
  EXPECT_EQ(ev[3].type, InputEvent::TouchBegan);
  EXPECT_EQ(ev[3].fingerId, 1);
  EXPECT_EQ(ev[3].position, Vector2(7, 8)) << "events use interface pixels, origin top left";
  EXPECT_EQ(ev[4].type, InputEvent::MouseMove);

  Frame();
  ASSERT_EQ(Input::FrameEvents().size(), 1u);
  EXPECT_EQ(Input::FrameEvents()[0].type, InputEvent::MouseUp);
  // The delayed release keeps the pointer position it was injected at, though the pointer has
  // since gone to (60, 70). A click thus ends on the spot where it started.
  EXPECT_EQ(Input::FrameEvents()[0].position, Vector2(40, 50)) << "released where it was pressed";
  Frame();
  EXPECT_TRUE(Input::FrameEvents().empty());
}

TEST_F(InputTest, TheEngineFrameReadsInputFirst) {
  // Started headless, so no SDL events are read and the injected key is the only input.
  InputModule::Initialize(true);
  Input::InjectKey(KeyCode::E, true);
  Engine::RunFrame(1 / 60.f);
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::E));
  Engine::RunFrame(1 / 60.f);
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::E));
  InputModule::Shutdown();
  // After Shutdown, RunFrame no longer steps input, so this release stays queued and E still reads
  // as held.
  Input::InjectKey(KeyCode::E, false);
  Engine::RunFrame(1 / 60.f);
  EXPECT_TRUE(Input::GetKey(KeyCode::E)) << "no service, no frame step";
}

TEST(KeyNames, EveryKeyRoundTripsThroughItsName) {
  // Walks the values from 1 up to, but not including, Count. Two keys sharing a name would fail
  // here, since a lookup can return only one of them.
  for (int i = 1; i < static_cast<int>(KeyCode::Count); ++i) {
    const KeyCode k = static_cast<KeyCode>(i);
    const std::string name = KeyName(k);
    EXPECT_FALSE(name.empty());
    EXPECT_EQ(KeyFromName(name), k) << name;
  }
  EXPECT_STREQ(KeyName(KeyCode::LeftShift), "LeftShift");
  EXPECT_STREQ(KeyName(KeyCode::Alpha1), "Alpha1");
  EXPECT_STREQ(KeyName(KeyCode::Mouse0), "Mouse0");
}

TEST(KeyNames, LookupIgnoresCaseAndRejectsUnknownNames) {
  EXPECT_EQ(KeyFromName("w"), KeyCode::W);
  EXPECT_EQ(KeyFromName("leftshift"), KeyCode::LeftShift);
  // Only whole names match: a trailing space or a digit too many gives None, not the nearest key.
  for (const char* bad : {"", "Shift", "Alpha10", "Mouse7", "W ", "F13"})
    EXPECT_EQ(KeyFromName(bad), KeyCode::None) << '"' << bad << '"';
}

TEST(KeyNames, SceneDataNamesKeysOnceRegistered) {
  // Registration comes before the codec is fetched, as the codec is what maps KeyCode to its name
  // in JSON.
  RegisterInputTypes();
  const FieldCodec* codec = CodecOf<KeyCode>::Get();
  LoadContext ctx;
  std::string error;
  KeyCode k = KeyCode::None;
  ASSERT_TRUE(codec->Read(&k, nlohmann::json("Mouse0"), ctx, error)) << error;
  EXPECT_EQ(k, KeyCode::Mouse0);
  // An unknown name makes Read fail, so a misspelt key in scene data is reported to the caller.
  EXPECT_FALSE(codec->Read(&k, nlohmann::json("Shift"), ctx, error));
  k = KeyCode::Escape;
  EXPECT_EQ(codec->Write(&k), nlohmann::json("Escape"));
}

}  // namespace
