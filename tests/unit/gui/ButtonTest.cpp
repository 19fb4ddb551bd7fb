/*
 * Plays scripted mouse and touch events over GUI::Button and checks when a press is reported,
 * which of two overlapping buttons gets it and which background is drawn. GuiPasses runs the same
 * interface code several times a frame: once for layout, once for each event and once for repaint.
 * Events are put into the recording backend before each run, and a press may begin in one frame
 * and end in a later one, so the frames of a sequence must go through the same GuiPasses.
 */
#include <gtest/gtest.h>

#include "RecordingBackend.h"
#include "engine/gui/Event.h"
#include "engine/gui/GUI.h"
#include "engine/gui/GuiPasses.h"

using namespace guitest;

namespace {

constexpr Rect kButton(100, 100, 100, 50);
// The button covers x 100 to 200 and y 100 to 150, so the small offsets added to kInX in the
// cases, up to 10, stay inside.
constexpr float kInX = 150, kInY = 125;  // inside kButton
constexpr float kOutX = 20, kOutY = 20;

// One pass in which the button returned true.
struct Firing {
  int frame;
  int pass;  // 0 = layout, 1.. = the frame's events, last = repaint
  // Taking an event turns its type into Used, as the overlap test shows for a press, so the raw
  // type is kept to tell what was delivered.
  EventType rawType;
};

// Runs frames of events over one button and notes every pass in which it reported a press.
std::vector<Firing> RunButton(const std::vector<std::vector<InputEvent>>& frames) {
  RecordingBackend rec;
  // Created once for the whole sequence, outside the frame loop, so that a press can last from one
  // frame to the next.
  GuiPasses passes(rec);
  std::vector<Firing> fired;
  for (int f = 0; f < static_cast<int>(frames.size()); ++f) {
    // Replaces the events of the frame before. An empty list still gives a layout and a repaint
    // pass.
    rec.events = frames[f];
    int pass = 0;
    passes.Run([&] {
      if (GUI::Button(kButton, "Go")) fired.push_back({f, pass, Event::current().rawType});
      // Counted after the button call, so the layout pass is 0 and the first event is 1.
      ++pass;
    });
  }
  return fired;
}

// A press counts only if it begins and ends on the button with the same pointer. Leaving and
// coming back keeps it alive, while a cancelled touch or the right button never fires. The mouse
// and finger 0 are separate pointers, so neither can finish the other's press.
TEST(Button, PressRuleOverEventSequences) {
  using T = InputEvent;
  struct Case {
    const char* name;
    std::vector<std::vector<InputEvent>> frames;
    // Down and Up in one frame are passes 1 and 2 after the layout, so the release fires at {0,
    // 2}. With two moves between them the release is pass 4. An empty list means no firing.
    std::vector<std::pair<int, int>> expected;  // (frame, pass) of each firing
  };
  const std::vector<Case> cases = {
      {"inside, inside, one frame", {{Down(kInX, kInY), Up(kInX + 10, kInY)}}, {{0, 2}}},
      {"inside, inside, across frames",
       {{Down(kInX, kInY)}, {}, {Move(kInX + 5, kInY), Up(kInX, kInY)}},
       {{2, 2}}},
      {"outside, inside", {{Down(kOutX, kOutY)}, {Move(kInX, kInY), Up(kInX, kInY)}}, {}},
      {"inside, outside", {{Down(kInX, kInY), Move(kOutX, kOutY), Up(kOutX, kOutY)}}, {}},
      {"inside, out and back, inside",
       {{Down(kInX, kInY), Move(kOutX, kOutY), Move(kInX, kInY), Up(kInX, kInY)}},
       {{0, 4}}},
      {"right button", {{Down(kInX, kInY, 1), Up(kInX, kInY, 1)}}, {}},
      {"release alone", {{Up(kInX, kInY)}}, {}},
      {"left held, right released inside", {{Down(kInX, kInY), Down(kInX, kInY, 1), Up(kInX, kInY, 1)}}, {}},
      {"two presses, two releases",
       {{Down(kInX, kInY), Up(kInX, kInY)}, {Down(kInX, kInY), Up(kInX, kInY)}},
       {{0, 2}, {1, 2}}},
      {"touch inside, inside",
       {{Finger(T::TouchBegan, 3, kInX, kInY)}, {Finger(T::TouchEnded, 3, kInX, kInY)}},
       {{1, 1}}},
      {"touch outside, inside",
       {{Finger(T::TouchBegan, 3, kOutX, kOutY), Finger(T::TouchMoved, 3, kInX, kInY),
         Finger(T::TouchEnded, 3, kInX, kInY)}},
       {}},
      {"touch inside, cancelled inside",
       {{Finger(T::TouchBegan, 3, kInX, kInY)}, {Finger(T::TouchCanceled, 3, kInX, kInY)}},
       {}},
      {"touch inside, outside",
       {{Finger(T::TouchBegan, 3, kInX, kInY), Finger(T::TouchEnded, 3, kOutX, kOutY)}},
       {}},
      // Presses belong to their finger: another finger lifting on the button does not end the press.
      {"other finger lifts inside",
       {{Finger(T::TouchBegan, 1, kInX, kInY), Finger(T::TouchBegan, 2, kOutX, kOutY)},
        {Finger(T::TouchEnded, 2, kInX, kInY)},
        {Finger(T::TouchEnded, 1, kInX, kInY)}},
       {{2, 1}}},
      {"mouse press, touch release", {{Down(kInX, kInY), Finger(T::TouchEnded, 0, kInX, kInY)}}, {}},
      {"touch press, mouse release", {{Finger(T::TouchBegan, 0, kInX, kInY), Up(kInX, kInY)}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Firing> fired = RunButton(c.frames);
    // Must stop here on a mismatch, because the loop below indexes both lists by the same i.
    ASSERT_EQ(fired.size(), c.expected.size());
    for (size_t i = 0; i < fired.size(); ++i) {
      EXPECT_EQ(fired[i].frame, c.expected[i].first);
      EXPECT_EQ(fired[i].pass, c.expected[i].second);
      // Holds for the touch cases too: a lifted finger reaches the button as a MouseUp.
      EXPECT_EQ(fired[i].rawType, EventType::MouseUp);
    }
  }
}

// Two overlapping buttons; a press in the shared part goes to the one drawn on top only.
TEST(Button, OverlapGoesToTheTopmost) {
  // The buttons share the square from 50 to 100 on both axes. (75, 75) lies in both, (25, 25) only
  // in a and (125, 125) only in b.
  const Rect a(0, 0, 100, 100), b(50, 50, 100, 100);
  struct Case {
    const char* name;
    int depthA, depthB;
    Vector2 at;
    int wantA, wantB;
  };
  const Case cases[] = {
      {"same depth: later call is on top", 0, 0, {75, 75}, 0, 1},
      {"lower depth is on top", -1, 0, {75, 75}, 1, 0},
      {"higher depth is beneath", 0, 5, {75, 75}, 1, 0},
      {"only a there", 0, 0, {25, 25}, 1, 0},
      {"only b there", -1, 0, {125, 125}, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingBackend rec;
    GuiPasses passes(rec);
    rec.events = {Down(c.at.x, c.at.y), Up(c.at.x, c.at.y)};
    int gotA = 0, gotB = 0;
    // Starts as something other than Used, so the check below fails if no MouseDown pass ever
    // runs.
    EventType afterDown = EventType::Layout;
    passes.Run([&] {
      // Depth applies to the calls after it, so it is set before each button. Button a always runs
      // first, yet at equal depth it must leave the press to b, which is drawn over it.
      GUI::depth = c.depthA;
      gotA += GUI::Button(a, "A");
      GUI::depth = c.depthB;
      gotB += GUI::Button(b, "B");
      // Read after both buttons have run, so it shows the event as later code would find it.
      if (Event::current().rawType == EventType::MouseDown) afterDown = Event::current().type;
    });
    EXPECT_EQ(gotA, c.wantA);
    EXPECT_EQ(gotB, c.wantB);
    // The taker marks the press used for whatever code runs after it.
    EXPECT_EQ(afterDown, EventType::Used);
  }
}

// A press whose button disappears before the release is over, even if the button comes back.
TEST(Button, PressEndsWhenReleasedWhileButtonIsGone) {
  RecordingBackend rec;
  GuiPasses passes(rec);
  bool show = true;
  int fired = 0;
  // Holds show by reference, so the same code runs with and without the button.
  auto gui = [&] {
    if (show) fired += GUI::Button(kButton, "Go");
  };
  rec.events = {Down(kInX, kInY)};
  passes.Run(gui);
  show = false;
  rec.events = {Up(kInX, kInY)};
  passes.Run(gui);
  show = true;
  // A second release with no new press before it. It could fire only if the press from the first
  // frame had outlived the button's absence.
  rec.events = {Up(kInX, kInY)};
  passes.Run(gui);
  EXPECT_EQ(fired, 0);
}

TEST(Button, BackgroundFollowsHoverAndPress) {
  RecordingBackend rec;
  GuiPasses passes(rec);
  GUIStyle style;
  // The three colours differ in red, so the recorded colour alone tells which state was drawn.
  style.normalBackground = Color(0.1f, 0, 0, 1);
  style.hoverBackground = Color(0.2f, 0, 0, 1);
  style.activeBackground = Color(0.3f, 0, 0, 1);
  auto background = [&] {
    // Old calls are dropped so that calls[0] belongs to this frame. The caption is empty, which
    // leaves the background as the only draw.
    rec.calls.clear();
    passes.Run([&] { GUI::Button(kButton, "", style); });
    EXPECT_EQ(rec.calls.size(), 1u);
    // EXPECT does not stop the lambda, and ASSERT cannot be used where a value is returned, so an
    // empty list is handled here.
    return rec.calls.empty() ? Color() : rec.calls[0].color;
  };
  rec.mouse = {kOutX, kOutY};
  EXPECT_EQ(background(), style.normalBackground);
  rec.mouse = {kInX, kInY};
  EXPECT_EQ(background(), style.hoverBackground);
  rec.events = {Down(kInX, kInY)};
  EXPECT_EQ(background(), style.activeBackground);
  // Still held while the mouse is away.
  rec.events = {Move(kOutX, kOutY)};
  // Hover follows the backend's mouse position and the press follows events, so both are moved
  // away. Losing the hover must not end the active look.
  rec.mouse = {kOutX, kOutY};
  EXPECT_EQ(background(), style.activeBackground);
  rec.events = {Up(kOutX, kOutY)};
  EXPECT_EQ(background(), style.normalBackground);
}

}  // namespace
