/*
 * Runs interface code through GuiPasses and checks the draw calls that arrive at a recording
 * backend. The code runs in every pass of a frame, but a single set of calls comes out, handed
 * over after the repaint pass and sorted from the highest depth to the lowest. The tests follow
 * what happens to a call on the way: tints are multiplied in, padding shrinks the rectangle, and
 * GL vertices are gathered into quads. Text is measured by the backend as well, so the sizes
 * expected here are the recorder's and not those of a real font.
 */
#include <gtest/gtest.h>

#include "RecordingBackend.h"
#include "engine/gui/Event.h"
#include "engine/gui/GL.h"
#include "engine/gui/GUI.h"
#include "engine/gui/GuiPasses.h"

using namespace guitest;

namespace {

// Gives a distinct, non-null pointer for each n from 0 to 3, to be compared and never read
// through. The storage is static, so the same n gives the same pointer again.
const Texture* FakeTexture(int n) {
  static int storage[4];
  return reinterpret_cast<const Texture*>(&storage[n]);
}

class Draw : public ::testing::Test {
 protected:
  // Declared before passes, which is built from it: members are constructed in the order of their
  // declaration.
  RecordingBackend rec;
  GuiPasses passes{rec};
};

TEST_F(Draw, OnlyTheRepaintPassDraws) {
  rec.events = {Move(1, 1), Down(2, 2), Up(2, 2), Key(InputEvent::KeyDown, KeyCode::A)};
  UnitVertex quad[4] = {};
  size_t drawnDuringPasses = 0;
  int offRepaintCalls = 0;
  passes.Run([&] {
    // Adds up what has arrived at the start of each pass, so a draw handed over early in any of
    // them makes the sum non-zero.
    drawnDuringPasses += rec.calls.size();
    GUI::Label(Rect(0, 0, 50, 20), "label");
    GUI::Box(Rect(0, 20, 50, 20), "box");
    GUI::Button(Rect(0, 40, 50, 20), "button");
    GUI::DrawTexture(Rect(0, 60, 50, 20), FakeTexture(0));
    GUI::DrawUnitQuads(quad, 4);
    if (Event::current().type != EventType::Repaint) {
      ++offRepaintCalls;
      GUI::Label(Rect(0, 0, 1, 1), "not in repaint");
    }
  });
  // The layout pass plus the four events. The repaint pass is the sixth and is not counted.
  EXPECT_EQ(offRepaintCalls, 5);
  EXPECT_EQ(drawnDuringPasses, 0u);  // handed over once the repaint pass is complete
  // One set: label text, box background + text, button background + text, texture, quads.
  ASSERT_EQ(rec.calls.size(), 7u);
  for (const DrawCall& c : rec.calls) EXPECT_NE(c.text, "not in repaint");
  // By position: 0 is the label, 1 and 2 the box, 3 and 4 the button, 5 the texture and 6 the
  // quads.
  EXPECT_EQ(rec.calls[0].kind, DrawCall::kText);
  EXPECT_EQ(rec.calls[1].kind, DrawCall::kRect);
  EXPECT_EQ(rec.calls[5].kind, DrawCall::kTexture);
  EXPECT_EQ(rec.calls[6].kind, DrawCall::kQuads);
}

// Depth 1 comes first with a and d, then depth 0 with c and e, then depth -1 with b and f, which
// gives "adcebf". The sort has to be stable, or the letters within a pair could swap.
TEST_F(Draw, LowerDepthIsDrawnOnTopAndCallOrderHoldsWithinADepth) {
  passes.Run([] {
    const std::pair<int, const char*> labels[] = {{1, "a"}, {-1, "b"}, {0, "c"},
                                                  {1, "d"}, {0, "e"},  {-1, "f"}};
    for (auto [d, text] : labels) {
      GUI::depth = d;
      GUI::Label(Rect(0, 0, 10, 10), text);
    }
  });
  std::string order;
  for (const DrawCall& c : rec.calls) order += c.text;
  EXPECT_EQ(order, "adcebf");

  // The next frame at one depth keeps plain call order.
  rec.calls.clear();
  passes.Run([] {
    GUI::Label(Rect(0, 0, 10, 10), "x");
    GUI::Label(Rect(0, 0, 10, 10), "y");
  });
  ASSERT_EQ(rec.calls.size(), 2u);
  EXPECT_EQ(rec.calls[0].text + rec.calls[1].text, "xy");
}

TEST_F(Draw, TintReachesTheDrawCallWithItsAlpha) {
  GUIStyle style;
  style.textColor = Color(0, 1, 0, 1);
  style.normalBackground = Color(0.5f, 0.5f, 0.5f, 0.8f);
  passes.Run([&] {
    // Multiplies into everything drawn after it. The texture's own alpha of 0.5 times 0.25 gives
    // the 0.125 expected below.
    GUI::color = Color(1, 0.5f, 1, 0.25f);
    GUI::DrawTexture(Rect(1, 2, 3, 4), FakeTexture(1), Color(1, 1, 1, 0.5f), Rect(0, 0, 0.5f, 1));
    GUI::contentColor = Color(1, 1, 1, 0.5f);
    // For the box background this gives 0.5 x 0 x 1 = 0 red, 0.5 x 1 x 0.5 = 0.25 green, 0.5 blue
    // and 0.8 x 0.5 x 0.25 = 0.1 alpha. The text uses contentColor instead.
    GUI::backgroundColor = Color(0, 1, 1, 0.5f);
    GUI::Box(Rect(0, 0, 10, 10), "t", style);
    // Fully transparent draws are left out.
    GUI::color.a = 0;
    GUI::DrawTexture(Rect(1, 2, 3, 4), FakeTexture(1));
    GUI::Label(Rect(0, 0, 10, 10), "gone");
    // Opaque again, so the null texture is the only reason left for the next draw to be missing.
    GUI::color = Color(1, 1, 1, 1);
    GUI::DrawTexture(Rect(1, 2, 3, 4), nullptr);
  });
  // The first texture, the box background and the box text.
  ASSERT_EQ(rec.calls.size(), 3u);
  const DrawCall& tex = rec.calls[0];
  EXPECT_EQ(tex.kind, DrawCall::kTexture);
  EXPECT_EQ(tex.texture, FakeTexture(1));
  EXPECT_EQ(tex.rect, Rect(1, 2, 3, 4));
  EXPECT_EQ(tex.uv, Rect(0, 0, 0.5f, 1));
  EXPECT_EQ(tex.color, Color(1, 0.5f, 1, 0.125f));
  // Background: style x backgroundColor x color; text: style x contentColor x color.
  EXPECT_EQ(rec.calls[1].color, Color(0, 0.25f, 0.5f, 0.1f));
  EXPECT_EQ(rec.calls[2].color, Color(0, 0.5f, 0, 0.125f));
}

TEST_F(Draw, LabelsHandTheirStyleToTheTextCall) {
  struct Case {
    TextAnchor anchor;
    bool wrap;
    // 0 stands for the default size, as the first case expects.
    int fontSize;
    RectOffset padding;
    // The rectangle less its padding, given as left, right, top, bottom. For {1, 2, 3, 4} that is
    // x 10 + 1, y 20 + 3, width 200 - 3 and height 60 - 7.
    Rect want;
    int wantPx;
  };
  const Rect r(10, 20, 200, 60);
  const Case cases[] = {
      {TextAnchor::UpperLeft, false, 0, {}, r, GUIStyle::kDefaultFontSize},
      {TextAnchor::MiddleCenter, true, 24, {1, 2, 3, 4}, Rect(11, 23, 197, 53), 24},
      {TextAnchor::LowerRight, true, 9, {5, 5, 0, 0}, Rect(15, 20, 190, 60), 9},
  };
  // Code points pass through untouched; measuring and wrapping are the text module's business.
  const std::string text = "Привет, мир — a longer line";
  for (const Case& c : cases) {
    rec.calls.clear();
    GUIStyle style;
    style.alignment = c.anchor;
    style.wordWrap = c.wrap;
    style.fontSize = c.fontSize;
    style.padding = c.padding;
    style.textColor = Color(0, 1, 0, 1);
    passes.Run([&] { GUI::Label(r, text, style); });
    ASSERT_EQ(rec.calls.size(), 1u);
    const DrawCall& d = rec.calls[0];
    EXPECT_EQ(d.kind, DrawCall::kText);
    EXPECT_EQ(d.text, text);
    EXPECT_EQ(d.rect, c.want);
    EXPECT_EQ(d.pixelSize, c.wantPx);
    EXPECT_EQ(d.anchor, c.anchor);
    EXPECT_EQ(d.wordWrap, c.wrap);
    EXPECT_EQ(d.color, Color(0, 1, 0, 1));
  }
}

TEST_F(Draw, StylesMeasureInsideTheirPadding) {
  GUIStyle style;
  style.fontSize = 10;
  style.padding = RectOffset(2, 3, 4, 5);
  passes.Run([&] {
    // Measuring in one pass is enough, and it keeps the wrapped measurement the last one recorded.
    if (Event::current().type != EventType::Layout) return;
    // The recorder counts 5 px a character and 10 px a line at this size, so four characters are
    // 20 by 10. The padding adds 2 + 3 across and 4 + 5 down.
    EXPECT_EQ(style.CalcSize("abcd"), Vector2(20 + 5, 10 + 9));
    // 40 px of text in 20 px between the paddings: two lines, but only when wrapping.
    EXPECT_FLOAT_EQ(style.CalcHeight("abcdefgh", 25), 10 + 9);
    style.wordWrap = true;
    EXPECT_FLOAT_EQ(style.CalcHeight("abcdefgh", 25), 20 + 9);
  });
  ASSERT_FALSE(rec.measures.empty());
  // The width passed on is 25 less the 5 of side padding. With the full 25 the text would be
  // wrapped too wide.
  EXPECT_FLOAT_EQ(rec.measures.back().maxWidth, 20);
  EXPECT_EQ(rec.measures.back().pixelSize, 10);
}

TEST_F(Draw, GlBatchesBecomeUnitQuadsAtTheirDepth) {
  passes.Run([] {
    GUI::Label(Rect(0, 0, 1, 1), "text");
    GUI::depth = 1;  // beneath the text
    GL::Begin();
    GL::Color(Color(0, 0, 0, 0.7f));
    GL::Vertex(0, 0);
    GL::Vertex(1, 0);
    // A vertex takes the colour set last before it, so the first two corners are dark and the
    // other two white. The checks on vertices 1 and 2 sit on either side of this change.
    GL::Color(Color(1, 1, 1, 1));
    GL::Vertex(1, 1);
    GL::Vertex(0, 1);
    GL::Vertex(0.5f, 0.5f);  // an unfinished quad is dropped
    GL::End();
  });
  ASSERT_EQ(rec.calls.size(), 2u);
  // The quads come first although the label was called first, because depth 1 is drawn before the
  // label's depth.
  const DrawCall& q = rec.calls[0];
  ASSERT_EQ(q.kind, DrawCall::kQuads);
  ASSERT_EQ(q.vertices.size(), 4u);
  EXPECT_EQ(q.vertices[1].position, Vector2(1, 0));
  EXPECT_EQ(q.vertices[1].color, Color(0, 0, 0, 0.7f));
  EXPECT_EQ(q.vertices[2].color, Color(1, 1, 1, 1));
  EXPECT_EQ(rec.calls[1].text, "text");
}

}  // namespace
