/*
 * Queues overlay shapes through static calls and compares the quads they produce, corner by
 * corner, in a unit square where y grows upwards. Each test adds shapes, then Drawn flushes the
 * queue in a repaint pass and flattens the recorded quads into one vertex list, four vertices per
 * rectangle in drawing order. ExpectCorners checks a run of that list from a given index. The
 * queue is shared static state, so the fixture resets it before each test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "../gui/RecordingBackend.h"
#include "engine/gui/Event.h"
#include "engine/gui/GuiPasses.h"
#include "game/ui/GLBox.h"

using namespace guitest;

namespace {

// Draws the queue once in a repaint pass and returns the vertices handed to the interface.
std::vector<UnitVertex> Drawn() {
  RecordingBackend rec;
  GuiPasses passes(rec);
  std::vector<UnitVertex> out;
  int pass = 0;
  passes.Run([&] {
    // The layout pass would empty the queue without drawing; only the repaint pass draws it here.
    if (Event::current().type == EventType::Repaint) GLBox::WorkGL();
    ++pass;
  });
  // Joining the quad calls makes vertex 4 * n the start of rectangle n, however the back end
  // received them.
  for (const DrawCall& c : rec.calls)
    if (c.kind == DrawCall::kQuads) out.insert(out.end(), c.vertices.begin(), c.vertices.end());
  return out;
}

void ExpectCorners(const std::vector<UnitVertex>& v, size_t from, std::vector<Vector2> corners,
                   const Color& c) {
  // A failed ASSERT leaves just this helper, not the calling test, but it still prevents reads
  // past the end of v.
  ASSERT_GE(v.size(), from + corners.size());
  for (size_t i = 0; i < corners.size(); ++i) {
    EXPECT_NEAR(v[from + i].position.x, corners[i].x, 1e-6f) << "vertex " << from + i;
    EXPECT_NEAR(v[from + i].position.y, corners[i].y, 1e-6f) << "vertex " << from + i;
    EXPECT_EQ(v[from + i].color, c) << "vertex " << from + i;
  }
}

class Overlay : public ::testing::Test {
 protected:
  void SetUp() override { GLBox::Reset(); }
};

TEST_F(Overlay, PlainRectangleGrowsDownFromItsTopEdge) {
  // The negative height puts the second edge lower: 0.9 - 0.1 = 0.8.
  GLBox::UILine(0.2f, 0.9f, 0.3f, -0.1f);
  const auto v = Drawn();
  ASSERT_EQ(v.size(), 4u);
  ExpectCorners(v, 0, {{0.2f, 0.9f}, {0.5f, 0.9f}, {0.5f, 0.8f}, {0.2f, 0.8f}}, Color(0, 0, 0, 0.7f));
  EXPECT_EQ(GLBox::QueuedCount(), 0);
}

TEST_F(Overlay, ThreeBandsAndTheBevelledButton) {
  // The outer bands take a quarter of the height each, 0.1 of 0.4, and the grey middle takes the
  // rest, drawn last.
  GLBox::UI3Lines(0, 1, 1, -0.4f);
  auto v = Drawn();
  ASSERT_EQ(v.size(), 12u);
  const Color black(0, 0, 0, 0.7f), grey(0.1f, 0.1f, 0.1f, 0.6f);
  ExpectCorners(v, 0, {{0, 1}, {1, 1}, {1, 0.9f}, {0, 0.9f}}, black);
  ExpectCorners(v, 4, {{0, 0.7f}, {1, 0.7f}, {1, 0.6f}, {0, 0.6f}}, black);
  ExpectCorners(v, 8, {{0, 0.9f}, {1, 0.9f}, {1, 0.7f}, {0, 0.7f}}, grey);

  // The button spans 0.1 by 0.15, so its outer bands are 0.15 / 4 = 0.0375 high, with their outer
  // edges drawn in by 0.02 at both ends.
  GLBox::UI3Button(0.5f, 0.35f);
  v = Drawn();
  ASSERT_EQ(v.size(), 12u);
  ExpectCorners(v, 0, {{0.52f, 0.35f}, {0.58f, 0.35f}, {0.6f, 0.3875f}, {0.5f, 0.3875f}}, black);
  ExpectCorners(v, 4, {{0.5f, 0.4625f}, {0.6f, 0.4625f}, {0.58f, 0.5f}, {0.52f, 0.5f}}, black);
  ExpectCorners(v, 8, {{0.5f, 0.3875f}, {0.6f, 0.3875f}, {0.6f, 0.4625f}, {0.5f, 0.4625f}}, grey);
}

TEST_F(Overlay, CrosshairHasNoBarAboveTheDotAndQueuesOncePerCall) {
  GLBox::Crosshair();
  GLBox::Crosshair();
  EXPECT_EQ(GLBox::QueuedCount(), 2);
  const auto v = Drawn();
  // One queued crosshair makes four quads, the dot and three bars: 2 * 4 * 4 = 32 vertices.
  ASSERT_EQ(v.size(), 32u);
  ExpectCorners(v, 0, {{0.499f, 0.498f}, {0.501f, 0.498f}, {0.501f, 0.502f}, {0.499f, 0.502f}},
                Color(0, 0, 0, 1));
  for (size_t i = 4; i < 16; ++i) {
    EXPECT_EQ(v[i].color, Color(1, 1, 1, 1));
    EXPECT_LT(v[i].position.y, 0.5021f) << "a bar above the dot";
  }
}

TEST_F(Overlay, StripesCoverTheScreenInAlternatingColours) {
  GLBox::CamLinesDark();
  const auto v = Drawn();
  // Stripes are 0.01 high and start one stripe below the screen, so the last, index 100, starts at
  // -0.01 + 1 = 0.99.
  ASSERT_EQ(v.size(), 101u * 4);
  ExpectCorners(v, 0, {{0, -0.01f}, {1, -0.01f}, {1, 0}, {0, 0}}, Color(0.1f, 0.1f, 0.1f, 0.6f));
  ExpectCorners(v, 400, {{0, 0.99f}, {1, 0.99f}, {1, 1}, {0, 1}}, Color(0.1f, 0.1f, 0.1f, 0.6f));
  EXPECT_EQ(v[4].color, Color(0, 0, 0, 0.7f));
  GLBox::CamLines();
  const auto faint = Drawn();
  EXPECT_EQ(faint[0].color, Color(0.5f, 0.5f, 0.5f, 0.02f));
  EXPECT_EQ(faint[4].color, Color(0, 0, 0, 0.02f));
}

TEST_F(Overlay, TheTwoHundredFirstElementIsDroppedAndSlotsDrawFromTheTop) {
  // Each x is the index divided by 1000, so a vertex shows which call queued it.
  for (int i = 0; i < 200; ++i) GLBox::UILine(static_cast<float>(i) / 1000, 0.5f, 0.001f, 0.1f);
  GLBox::UILine(0.9f, 0.9f, 0.05f, 0.05f);  // no room
  EXPECT_EQ(GLBox::QueuedCount(), 200);
  const auto v = Drawn();
  ASSERT_EQ(v.size(), 800u);
  EXPECT_FLOAT_EQ(v[0].position.x, 0);  // the first added took slot 199, drawn first
  EXPECT_FLOAT_EQ(v[796].position.x, 0.199f);
  for (const UnitVertex& u : v) EXPECT_NE(u.position.x, 0.9f);
  EXPECT_EQ(GLBox::QueuedCount(), 0);
}

}  // namespace
