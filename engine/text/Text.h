#pragma once
// Text layout over one FreeType face (DejaVu Sans): UTF-8 decoding, glyph metrics and bitmaps rasterised
// on demand into an atlas per pixel size, measuring, word wrap and the nine anchors. No GPU here; the
// renderer uploads the atlas.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// clang-format off
enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight
};
// clang-format on

// Decodes UTF-8 into code points; a malformed sequence becomes U+FFFD and decoding goes on.
std::u32string DecodeUtf8(std::string_view utf8);

// One positioned glyph of a laid-out text: a rectangle in pixels (origin top left) and its place in the
// atlas (uv in 0..1).
struct GlyphQuad {
  Rect rect;
  Rect uv;
};

struct TextLayout {
  std::vector<GlyphQuad> quads;
  Vector2 size{0, 0};  // extent of the laid-out lines
  int lineCount = 0;
  int atlasPage = 0;  // which atlas the uvs refer to (one per pixel size)
  // Size of that atlas when the uvs were computed: a page grows downwards when it fills, so a renderer
  // that draws later rescales v by atlasSize.y / current height.
  Vector2 atlasSize{0, 0};
};

namespace Text {
// Loads the face from the system's DejaVu Sans (or a path); false when it cannot be found.
bool Initialize(const std::string& fontPath = "");
bool Ready();
// Why the last Initialize failed, or empty.
const std::string& LastError();
// Pixel sizes run from 1 to 512; 0 or less means the default, 16.
// Width and height of a text at a pixel size, on one line or wrapped to maxWidth (0 = no wrapping).
Vector2 Measure(std::string_view utf8, int pixelSize, float maxWidth = 0);
// Lays out a text inside a rectangle with an anchor and optional word wrap.
TextLayout Layout(std::string_view utf8, int pixelSize, const Rect& area, TextAnchor anchor, bool wordWrap);
// True when the face draws this code point itself rather than its missing-glyph box.
bool HasGlyph(char32_t codePoint);
float LineHeight(int pixelSize);
// Distance from the top of a line to its baseline.
float Ascender(int pixelSize);
// Drops the face and every atlas (tests, shutdown).
void Shutdown();

// The atlas of a page: 8-bit coverage, width x height; version rises when glyphs were added.
struct AtlasView {
  const uint8_t* pixels = nullptr;
  int width = 0, height = 0;
  uint64_t version = 0;
};
AtlasView Atlas(int page);
int PageCount();
}  // namespace Text

}  // namespace engine
