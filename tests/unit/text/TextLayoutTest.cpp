/*
 * Measures and lays out text with Text, then checks widths, line counts, anchoring and the glyph
 * atlas. The fixture initializes Text once for its suite and shuts it down afterwards, so those
 * tests share one Text state and one set of atlases. Expected sizes come mostly from Measure and
 * LineHeight themselves, which keeps the checks loose enough for the font's own metrics. The last
 * test works without the fixture, because it needs Initialize to fail.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>

#include "engine/text/Text.h"

using engine::Rect;
using engine::TextAnchor;
using engine::TextLayout;
using engine::Vector2;
namespace Text = engine::Text;

namespace {

class TextLayoutTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(Text::Initialize()) << Text::LastError(); }
  static void TearDownTestSuite() { Text::Shutdown(); }
  static constexpr int kPx = 24;
};

// Bounding box of the glyph quads, not of the advances. The limits start reversed so that the
// first quad replaces them; with no quads the result is meaningless, so callers pass text with
// visible glyphs.
Rect Extent(const TextLayout& l) {
  float x0 = FLT_MAX, y0 = FLT_MAX, x1 = -FLT_MAX, y1 = -FLT_MAX;
  for (const auto& q : l.quads) {
    x0 = std::min(x0, q.rect.x);
    y0 = std::min(y0, q.rect.y);
    x1 = std::max(x1, q.rect.x + q.rect.width);
    y1 = std::max(y1, q.rect.y + q.rect.height);
  }
  return Rect(x0, y0, x1 - x0, y1 - y0);
}

// Sum of coverage under a quad's uv rectangle in the current atlas, with v rescaled to the atlas height.
int CoverageUnder(const engine::GlyphQuad& q, const TextLayout& l) {
  const auto atlas = Text::Atlas(l.atlasPage);
  // The uvs were divided by the atlas height at layout time. If that was 512 and the page is now
  // 1024 high, v 0.5 scales to 0.25 and still lands on row 256. Widths get no such correction, so
  // the page must grow in height alone.
  const float vScale = l.atlasSize.y / static_cast<float>(atlas.height);
  // Adding 0.5 rounds to the nearest texel; plain truncation could land one texel low when the
  // product falls just under a whole number.
  const int x0 = static_cast<int>(q.uv.x * atlas.width + 0.5f);
  const int y0 = static_cast<int>(q.uv.y * vScale * atlas.height + 0.5f);
  const int w = static_cast<int>(q.uv.width * atlas.width + 0.5f);
  const int h = static_cast<int>(q.uv.height * vScale * atlas.height + 0.5f);
  int sum = 0;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) sum += atlas.pixels[y * atlas.width + x];
  return sum;
}

TEST_F(TextLayoutTest, CyrillicIsMeasuredByCodePointNotByByte) {
  // Twelve bytes but six letters: a byte-wise decoder would make it about twice as wide.
  const Vector2 cyr = Text::Measure("Привет", kPx);
  const Vector2 lat = Text::Measure("Privet", kPx);
  ASSERT_GT(lat.x, 0);
  // The letters of the two words differ in width, so the bounds are loose, yet a doubled width
  // would still break the upper one.
  EXPECT_GT(cyr.x, lat.x * 0.75f);
  EXPECT_LT(cyr.x, lat.x * 1.35f);
  EXPECT_FLOAT_EQ(cyr.y, Text::LineHeight(kPx));

  // A space yields no quad, so "a b" gives 2, while a malformed byte yields one of its own, so a,
  // FF, b give 3. The literal is split after \xFF because b is a hex digit and would be read as
  // part of the escape.
  const struct {
    const char* text;
    size_t glyphs;
  } cases[] = {{"Привет", 6},
               {"Privet", 6},
               {"€ж€", 3},
               {"a😀b", 3},
               {"a\xFF"
                "b",
                3},
               {"a b", 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const TextLayout l = Text::Layout(c.text, kPx, Rect(0, 0, 0, 0), TextAnchor::UpperLeft, false);
    EXPECT_EQ(l.quads.size(), c.glyphs);
    EXPECT_EQ(l.lineCount, 1);
  }
}

TEST_F(TextLayoutTest, LineBreaksAndWrapWidth) {
  EXPECT_FLOAT_EQ(Text::Measure("a\nb\nc", kPx).y, 3 * Text::LineHeight(kPx));
  EXPECT_FLOAT_EQ(Text::Measure("a\r\nb", kPx).y, 2 * Text::LineHeight(kPx));
  // A trailing newline opens an empty second line that counts towards the height.
  EXPECT_FLOAT_EQ(Text::Measure("a\n", kPx).y, 2 * Text::LineHeight(kPx));
  EXPECT_EQ(Text::Measure("a\nb", 0), Text::Measure("a\nb", 16)) << "size 0 is the default size";

  const float w = Text::Measure("Привет мир", kPx).x;
  // The width holds one pair of words with half a pixel to spare for rounding, so the second pair
  // has to move to line two.
  const Vector2 wrapped = Text::Measure("Привет мир Привет мир", kPx, w + 0.5f);
  EXPECT_FLOAT_EQ(wrapped.y, 2 * Text::LineHeight(kPx));
  EXPECT_FLOAT_EQ(wrapped.x, w);  // the space at the break is dropped
  // No wrapping without a width.
  EXPECT_FLOAT_EQ(Text::Measure("Привет мир Привет мир", kPx, 0).y, Text::LineHeight(kPx));
}

TEST_F(TextLayoutTest, WrappedLinesFitAndKeepEveryGlyph) {
  const std::string text =
      "Туман ложится на старую дорогу, and the lamps of the bunker flicker once more before "
      "the night. Ещё один шаг.";
  size_t visible = 0;
  for (char32_t c : engine::DecodeUtf8(text)) visible += c != U' ';
  const float widths[] = {60, 120, 200, 333, 1000};
  // The widths ascend, so the line count may only stay or fall; 1000 is a start value above any
  // count this text can reach.
  int previousLines = 1000;
  for (float width : widths) {
    SCOPED_TRACE(width);
    const TextLayout l = Text::Layout(text, kPx, Rect(10, 20, width, 500), TextAnchor::UpperLeft, true);
    EXPECT_EQ(l.quads.size(), visible);
    EXPECT_LE(l.size.x, width);
    for (const auto& q : l.quads)
      EXPECT_LE(q.rect.x + q.rect.width, 10 + width + 2);  // overhang of a bearing
    // Measure and Layout must break the same text at the same places for the same width.
    EXPECT_FLOAT_EQ(Text::Measure(text, kPx, width).y, l.lineCount * Text::LineHeight(kPx));
    EXPECT_LE(l.lineCount, previousLines);
    previousLines = l.lineCount;
  }
  EXPECT_EQ(previousLines, 2);  // 1000 px still needs two lines at this size
}

TEST_F(TextLayoutTest, WordWiderThanTheLineIsSplit) {
  // Two lines of five come out only if fghij is no wider than abcde plus the half pixel.
  const float five = Text::Measure("abcde", kPx).x;
  const TextLayout l =
      Text::Layout("abcdefghij", kPx, Rect(0, 0, five + 0.5f, 100), TextAnchor::UpperLeft, true);
  EXPECT_EQ(l.lineCount, 2);
  EXPECT_EQ(l.quads.size(), 10u);
  EXPECT_LE(l.size.x, five + 0.5f);
  // A line narrower than one letter still shows every letter, one per line.
  const TextLayout narrow = Text::Layout("abc", kPx, Rect(0, 0, 1, 100), TextAnchor::UpperLeft, true);
  EXPECT_EQ(narrow.lineCount, 3);
  EXPECT_EQ(narrow.quads.size(), 3u);
}

TEST_F(TextLayoutTest, NineAnchorsPlaceTheBlock) {
  const Rect area(100, 50, 400, 200);
  const float lh = Text::LineHeight(kPx);
  // The enumerators must run row by row from the upper left: a % 3 is the column and a / 3 the
  // row, so 5 is the right column of the middle row.
  for (int a = 0; a < 9; ++a) {
    SCOPED_TRACE(a);
    const TextLayout l = Text::Layout("Ход Hi", kPx, area, static_cast<TextAnchor>(a), false);
    const Rect e = Extent(l);
    const float cx = e.x + e.width / 2, cy = e.y + e.height / 2;
    switch (a % 3) {
      case 0:
        // Three pixels allow for side bearings, since the quads bound the glyphs and not the
        // advances.
        EXPECT_NEAR(e.x, area.x, 3);
        break;
      case 1:
        EXPECT_NEAR(cx, area.x + area.width / 2, 3);
        break;
      case 2:
        EXPECT_NEAR(e.x + e.width, area.x + area.width, 3);
        break;
    }
    switch (a / 3) {
      case 0:
        EXPECT_GE(e.y, area.y);
        EXPECT_LT(e.y, area.y + lh * 0.5f);
        break;
      case 1:
        EXPECT_NEAR(cy, area.y + area.height / 2, lh * 0.25f);
        break;
      case 2:
        EXPECT_LE(e.y + e.height, area.y + area.height);
        EXPECT_GT(e.y + e.height, area.y + area.height - lh * 0.5f);
        break;
    }
  }
  // Around a point (the in-world text): centred on it.
  const Rect e = Extent(Text::Layout("Привет", kPx, Rect(0, 0, 0, 0), TextAnchor::MiddleCenter, false));
  EXPECT_NEAR(e.x + e.width / 2, 0, 2);
  EXPECT_NEAR(e.y + e.height / 2, 0, lh * 0.25f);
}

TEST_F(TextLayoutTest, AtlasHoldsTheGlyphsWhereTheUvsPointEvenAfterGrowing) {
  const int px = 160;
  const TextLayout first = Text::Layout("Жук", px, Rect(0, 0, 0, 0), TextAnchor::UpperLeft, false);
  ASSERT_EQ(first.quads.size(), 3u);
  const uint64_t version = Text::Atlas(first.atlasPage).version;
  // Asks for more than ten fully covered texels' worth; a uv rectangle over an empty part of the
  // page would sum to 0.
  for (const auto& q : first.quads) EXPECT_GT(CoverageUnder(q, first), 255 * 10);

  // Enough new glyphs at this size to make the page grow.
  std::string many;
  // Encodes the 64 letters U+0410 to U+044F by hand as two bytes: 0x410 >> 6 is 0x10, giving D0,
  // and its low six bits give 90. The trailing 0 ends the string for the append.
  for (char32_t c = 0x410; c < 0x450; ++c) {
    char buf[3] = {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F)), 0};
    many += buf;
  }
  many += "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  Text::Layout(many, px, Rect(0, 0, 0, 0), TextAnchor::UpperLeft, false);
  const auto atlas = Text::Atlas(first.atlasPage);
  EXPECT_GT(atlas.version, version);
  // Fatal, because the check below proves nothing about rescaling unless the page really grew.
  ASSERT_GT(static_cast<float>(atlas.height), first.atlasSize.y);
  // The old layout is not rebuilt: its uvs, read with its own atlasSize, must still find the
  // glyphs.
  for (const auto& q : first.quads) EXPECT_GT(CoverageUnder(q, first), 255 * 10);
  // A fresh layout of the same text finds the same glyphs.
  const TextLayout again = Text::Layout("Жук", px, Rect(0, 0, 0, 0), TextAnchor::UpperLeft, false);
  for (size_t i = 0; i < 3; ++i)
    EXPECT_EQ(CoverageUnder(again.quads[i], again), CoverageUnder(first.quads[i], first));
}

TEST(TextFace, MissingFontFileIsReported) {
  EXPECT_FALSE(Text::Initialize("/nonexistent/font.ttf"));
  EXPECT_FALSE(Text::Ready());
  EXPECT_NE(Text::LastError().find("/nonexistent/font.ttf"), std::string::npos);
  // Without a font, measuring yields zero width instead of failing.
  EXPECT_EQ(Text::Measure("abc", 20).x, 0);
  Text::Shutdown();
}

}  // namespace
