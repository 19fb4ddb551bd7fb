// A 3D text drawn into one coverage picture: every glyph whole, an empty border, the quad's rectangle
// around the glyphs as they are laid out in the object's plane, and a text too large for one texture
// shrunk to fit rather than cut.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "RenderTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/render/TextMesh.h"
#include "engine/text/Text.h"

using namespace engine;

namespace {

class TextPicture : public rendertest::SceneTest {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(Text::Initialize()) << Text::LastError(); }
  TextMesh* Make(const std::string& text, int fontSize = 48) {
    auto* t = GameObject::Create("Sign")->AddComponent<TextMesh>();
    t->fontSize = fontSize;
    t->characterSize = 0.05f;
    t->anchor = TextAnchor::MiddleCenter;
    t->text = text;
    return t;
  }
  static long Sum(const TextMesh::Picture& p) { return std::accumulate(p.coverage.begin(), p.coverage.end(), 0L); }
};

TEST_F(TextPicture, HoldsEveryGlyphWholeInsideAnEmptyBorder) {
  // Letters apart, so no two glyph boxes overlap: the whole holds exactly the coverage of its letters.
  struct Case {
    const char* text;
    std::vector<const char*> letters;
  };
  for (const Case& c : {Case{"L O K O", {"L", "O", "K", "O"}}, Case{"В Ы Х\nД", {"В", "Ы", "Х", "Д"}}}) {
    const TextMesh::Picture whole = Make(c.text)->BuildPicture();
    long letters = 0;
    for (const char* l : c.letters) letters += Sum(Make(l)->BuildPicture());
    EXPECT_EQ(Sum(whole), letters) << c.text;
    ASSERT_EQ(whole.coverage.size(), static_cast<size_t>(whole.width) * static_cast<size_t>(whole.height));
    long edge = 0;
    for (int y = 0; y < whole.height; ++y)
      for (int x = 0; x < whole.width; ++x)
        if (std::min({x, y, whole.width - 1 - x, whole.height - 1 - y}) < TextMesh::kPictureBorder)
          edge += whole.coverage[static_cast<size_t>(y) * static_cast<size_t>(whole.width) + static_cast<size_t>(x)];
    EXPECT_EQ(edge, 0) << c.text << ": mip levels would smear the text into the quad's edge";
  }
}

TEST_F(TextPicture, CoversTheGlyphsAtOnePixelPerRasterPixel) {
  for (const TextAnchor a : {TextAnchor::UpperLeft, TextAnchor::MiddleCenter, TextAnchor::LowerRight}) {
    TextMesh* t = Make("Exit\nВыход");
    t->anchor = a;
    t->lineSpacing = 1.5f;
    const TextMesh::Picture p = t->BuildPicture();
    const float unit = t->UnitsPerPixel();
    EXPECT_NEAR(p.corners[2].x - p.corners[0].x, static_cast<float>(p.width) * unit, 1e-5f);
    EXPECT_NEAR(p.corners[2].y - p.corners[0].y, static_cast<float>(p.height) * unit, 1e-5f);
    // Every glyph quad of the layout lies inside, the border's width in from the picture's edge.
    const float inset = static_cast<float>(TextMesh::kPictureBorder) * unit - 0.5f * unit;
    for (const TextMesh::Glyph& g : t->BuildGeometry().glyphs)
      for (const Vector3& c : g.corners) {
        EXPECT_GE(c.x, p.corners[0].x + inset);
        EXPECT_LE(c.x, p.corners[2].x - inset);
        EXPECT_GE(c.y, p.corners[0].y + inset);
        EXPECT_LE(c.y, p.corners[2].y - inset);
      }
  }
}

TEST_F(TextPicture, ShrinksATextTooLargeForOneTexture) {
  TextMesh* t = Make(std::string(160, 'W'), 200);
  const float wide = Text::Measure(t->text, t->RasterSize()).x;
  ASSERT_GT(wide, TextMesh::kMaxPictureSide) << "the case needs a text wider than a texture";
  const TextMesh::Picture p = t->BuildPicture();
  EXPECT_LE(p.width, TextMesh::kMaxPictureSide);
  EXPECT_GT(p.width, TextMesh::kMaxPictureSide / 2);
  // Still as wide in the world, and still as dark on the whole: halved, not cut.
  EXPECT_NEAR(p.corners[2].x - p.corners[0].x, wide * t->UnitsPerPixel(), 0.01f * wide * t->UnitsPerPixel());
  const double mean = static_cast<double>(Sum(p)) / static_cast<double>(p.coverage.size());
  TextMesh* one = Make("WWWW", 200);
  const TextMesh::Picture q = one->BuildPicture();
  EXPECT_NEAR(mean, static_cast<double>(Sum(q)) / static_cast<double>(q.coverage.size()), 12);
}

TEST_F(TextPicture, NothingToDrawMakesNoPicture) {
  for (const char* text : {"", " ", "\n \n"}) {
    const TextMesh::Picture p = Make(text)->BuildPicture();
    EXPECT_EQ(p.width, 0) << '"' << text << '"';
    EXPECT_TRUE(p.coverage.empty());
  }
}

}  // namespace
