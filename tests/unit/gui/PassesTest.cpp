/*
 * Checks how GuiPasses splits one frame into calls of the GUI callback: a Layout pass, a pass per
 * input event, and a Repaint at the end. Each test scripts a RecordingBackend with events, mouse
 * position or screen size, calls Run, and looks at Event::current() and the static GUI fields from
 * inside the callback. As those are reached through statics, some tests also look at what is left
 * in them after Run returns or throws.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "RecordingBackend.h"
#include "engine/gui/Event.h"
#include "engine/gui/GUI.h"
#include "engine/gui/GuiPasses.h"

using namespace guitest;

namespace {

struct Seen {
  EventType type;
  Vector2 position;
  int button;
  KeyCode key;
  bool touch;
  int finger;
};

// The fields are copied out while the pass runs, because Event::current() hands back a reference
// whose content differs from pass to pass.
std::vector<Seen> RunFrame(RecordingBackend& rec, GuiPasses& passes) {
  std::vector<Seen> seen;
  passes.Run([&] {
    const Event& e = Event::current();
    seen.push_back({e.type, e.mousePosition, e.button, e.keyCode, e.isTouch, e.fingerId});
  });
  return seen;
}

TEST(Passes, LayoutThenOnePassPerEventThenRepaint) {
  using T = InputEvent;
  RecordingBackend rec;
  GuiPasses passes(rec);
  rec.mouse = {5, 6};

  // With no events only the two fixed passes remain, and Repaint takes its position from the back
  // end's mouse.
  std::vector<Seen> quiet = RunFrame(rec, passes);
  ASSERT_EQ(quiet.size(), 2u);
  EXPECT_EQ(quiet[0].type, EventType::Layout);
  EXPECT_EQ(quiet[1].type, EventType::Repaint);
  EXPECT_EQ(quiet[1].position, Vector2(5, 6));
  EXPECT_EQ(passes.lastPassCount(), 2);

  rec.events = {Move(10, 10),
                Down(20, 30, 0),
                Move(25, 35),
                Up(26, 36, 0),
                Key(T::KeyDown, KeyCode::Escape),
                Key(T::KeyUp, KeyCode::Escape),
                Finger(T::TouchBegan, 4, 300, 200),
                Finger(T::TouchMoved, 4, 310, 205),
                Finger(T::TouchEnded, 4, 311, 206)};
  std::vector<Seen> s = RunFrame(rec, passes);
  // Nine events make eleven passes: Layout is s[0], event i is s[i + 1] and Repaint is s[10].
  ASSERT_EQ(s.size(), rec.events.size() + 2);
  EXPECT_EQ(passes.lastPassCount(), static_cast<int>(rec.events.size()) + 2);

  // The second Move arrives between Down and Up, so it turns into MouseDrag. Finger events come
  // out as the matching mouse types.
  const std::vector<EventType> want = {EventType::Layout,    EventType::MouseMove, EventType::MouseDown,
                                       EventType::MouseDrag, EventType::MouseUp,   EventType::KeyDown,
                                       EventType::KeyUp,     EventType::MouseDown, EventType::MouseDrag,
                                       EventType::MouseUp,   EventType::Repaint};
  for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(s[i].type, want[i]) << "pass " << i;

  EXPECT_EQ(s[2].position, Vector2(20, 30));
  EXPECT_EQ(s[3].position, Vector2(25, 35));
  EXPECT_EQ(s[5].key, KeyCode::Escape);
  EXPECT_FALSE(s[4].touch);
  for (int i = 7; i <= 9; ++i) {
    EXPECT_TRUE(s[i].touch);
    EXPECT_EQ(s[i].finger, 4);
  }
  EXPECT_EQ(s[9].position, Vector2(311, 206));
  // Touches do not move the mouse: the repaint sees the last mouse event's position.
  EXPECT_EQ(s[10].position, Vector2(26, 36));
}

// The same GuiPasses must serve all the frames, since it remembers the held button between runs.
// Move() leaves the button at 0, so the 2 seen on the drag can only come from the earlier press.
TEST(Passes, DragNeedsAHeldButtonAcrossFrames) {
  RecordingBackend rec;
  GuiPasses passes(rec);
  rec.events = {Down(1, 1, 2)};
  RunFrame(rec, passes);
  rec.events = {Move(2, 2)};
  std::vector<Seen> held = RunFrame(rec, passes);
  EXPECT_EQ(held[1].type, EventType::MouseDrag);
  EXPECT_EQ(held[1].button, 2);
  rec.events = {Up(2, 2, 2), Move(3, 3)};
  std::vector<Seen> released = RunFrame(rec, passes);
  EXPECT_EQ(released[2].type, EventType::MouseMove);
}

TEST(Passes, ScreenSizeIsReadEveryPass) {
  RecordingBackend rec;
  GuiPasses passes(rec);
  rec.events = {Move(1, 1)};
  std::vector<Vector2> sizes;
  passes.Run([&] {
    // Read before the resize below, so pass 0 records 800x600 and pass 1 already records 1024x768.
    sizes.push_back(GUI::ScreenSize());
    rec.screen = {1024, 768};  // a resize in the middle of the frame
  });
  ASSERT_EQ(sizes.size(), 3u);
  EXPECT_EQ(sizes[0], Vector2(800, 600));
  EXPECT_EQ(sizes[1], Vector2(1024, 768));
}

TEST(Passes, TintAndDepthStartFreshEveryPass) {
  RecordingBackend rec;
  GuiPasses passes(rec);
  rec.events = {Move(1, 1)};
  std::vector<Color> colors;
  std::vector<int> depths;
  passes.Run([&] {
    colors.push_back(GUI::color);
    depths.push_back(GUI::depth);
    // Every pass spoils the values, Repaint included, so the checks after Run also prove a reset
    // behind the last pass.
    GUI::color = Color(1, 0, 0, 0.5f);
    GUI::contentColor = GUI::backgroundColor = Color(0, 0, 0, 0);
    GUI::depth = 7;
  });
  for (size_t i = 0; i < colors.size(); ++i) {
    EXPECT_EQ(colors[i], Color(1, 1, 1, 1));
    EXPECT_EQ(depths[i], 0);
  }
  EXPECT_EQ(GUI::color, Color(1, 1, 1, 1));
  EXPECT_EQ(GUI::contentColor, Color(1, 1, 1, 1));
}

TEST(Passes, UseTakesMouseAndKeyEventsButNotLayoutOrRepaint) {
  RecordingBackend rec;
  GuiPasses passes(rec);
  rec.events = {Key(InputEvent::KeyDown, KeyCode::Space)};
  std::vector<std::pair<EventType, EventType>> seen;  // (type after Use, raw type)
  passes.Run([&] {
    Event& e = Event::current();
    // Called in all three passes: Layout and Repaint keep their type, while KeyDown becomes Used
    // and stays readable through rawType.
    e.Use();
    seen.push_back({e.type, e.rawType});
  });
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].first, EventType::Layout);
  EXPECT_EQ(seen[1].first, EventType::Used);
  EXPECT_EQ(seen[1].second, EventType::KeyDown);
  EXPECT_EQ(seen[2].first, EventType::Repaint);
}

TEST(Passes, OutsideAPassNothingReactsOrDraws) {
  RecordingBackend rec;
  GuiPasses passes(rec);
  EXPECT_THROW(passes.Run([] { throw std::runtime_error("bad OnGUI"); }), std::runtime_error);
  // The failed pass no longer counts as running.
  EXPECT_EQ(Event::current().type, EventType::Layout);
  EXPECT_FALSE(GUI::Button(Rect(0, 0, 10, 10), "x"));
  GUI::Label(Rect(0, 0, 10, 10), "x");
  // An empty run follows so that anything the label had left queued would show up in rec.calls.
  passes.Run([] {});
  EXPECT_TRUE(rec.calls.empty());
}

}  // namespace
