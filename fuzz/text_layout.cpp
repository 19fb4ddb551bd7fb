// UTF-8 decoding, measuring and wrapping through FreeType over any bytes at any size, width and anchor.
// The first four bytes choose the size, the wrap width, the anchor and the origin; the rest is the text.
#include <cmath>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "engine/text/Text.h"

namespace {

// The reference: strict UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF). Returns the
// number of code points, or -1 for anything malformed.
long CountStrictUtf8(std::string_view s) {
  long n = 0;
  // The loop header counts code points; i moves on by whole sequences at the bottom of the body.
  for (size_t i = 0; i < s.size(); ++n) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    size_t len;
    // min is the smallest value that needs len bytes. C0 80 decodes to 0, below 0x80, so it is
    // refused as overlong.
    char32_t cp, min;
    if (c < 0x80)
      len = 1, cp = c, min = 0;
    else if ((c & 0xE0) == 0xC0)
      len = 2, cp = c & 0x1F, min = 0x80;
    else if ((c & 0xF0) == 0xE0)
      len = 3, cp = c & 0x0F, min = 0x800;
    else if ((c & 0xF8) == 0xF0)
      len = 4, cp = c & 0x07, min = 0x10000;
    else
      return -1;
    // A sequence cut off by the end of the text is malformed; this also keeps s[i + k] in bounds.
    if (i + len > s.size()) return -1;
    for (size_t k = 1; k < len; ++k) {
      const unsigned char d = static_cast<unsigned char>(s[i + k]);
      if ((d & 0xC0) != 0x80) return -1;
      // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
      cp = (cp << 6) | (d & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
    i += len;
  }
  return n;
}

void CheckDecode(std::string_view text) {
  const std::u32string decoded = engine::DecodeUtf8(text);
  for (char32_t c : decoded)
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
      fuzz::Violation("decoded a code point that is not one: " + std::to_string(static_cast<uint32_t>(c)));
  const long strict = CountStrictUtf8(text);
  // Malformed text has no reference count, so only the range check above and the length bound
  // below apply to it.
  if (strict >= 0 && static_cast<long>(decoded.size()) != strict)
    fuzz::Violation("valid UTF-8 of " + std::to_string(strict) + " code points decoded to " +
                    std::to_string(decoded.size()));
  // A code point takes at least one byte, so this bound holds for malformed text too.
  if (decoded.size() > text.size()) fuzz::Violation("more code points than bytes");
}

bool Finite(const engine::Rect& r) {
  return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietEngine();
  if (!engine::Text::Initialize()) {
    std::fprintf(stderr, "no font: %s\n", engine::Text::LastError().c_str());
    std::abort();
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  static const int kSizes[] = {0, 1, 5, 11, 16, 24, 48, 130, 512, -7, 513, 100000};
  // Byte 21 picks entry 9, the size -7.
  const int pixelSize = kSizes[data[0] % std::size(kSizes)];
  // Zero stays zero, 1 to 19 give negative widths (1 gives -57), 20 gives zero again and 255 gives
  // 705.
  const float wrapWidth = data[1] == 0 ? 0.0f : static_cast<float>(data[1]) * 3.0f - 60.0f;
  const auto anchor = static_cast<engine::TextAnchor>(data[2] % 9);
  // The top bit of the anchor's byte, so both settings still meet all nine anchors: 2 and 128 both
  // pick anchor 2, without and with wrapping.
  const bool wrap = data[2] & 0x80;
  // Read as signed, so the origin runs from -1280 to 1270 in steps of ten.
  const float origin = static_cast<float>(static_cast<int8_t>(data[3])) * 10.0f;
  const std::string_view text = fuzz::Bytes(data + 4, size - 4);

  CheckDecode(text);
  const engine::Vector2 measured = engine::Text::Measure(text, pixelSize, wrapWidth);
  if (!std::isfinite(measured.x) || !std::isfinite(measured.y) || measured.x < 0 || measured.y < 0)
    fuzz::Violation("measured a size that is not one");
  // The area takes wrapWidth even when wrap is off, so its width can be zero or negative.
  const engine::Rect area(origin, -origin, wrapWidth, 200);
  const engine::TextLayout layout = engine::Text::Layout(text, pixelSize, area, anchor, wrap);
  for (const engine::GlyphQuad& q : layout.quads) {
    if (!Finite(q.rect) || !Finite(q.uv)) fuzz::Violation("a glyph quad that is not finite");
    // The small excess over 1 leaves room for float rounding in the sums.
    if (q.uv.x < 0 || q.uv.y < 0 || q.uv.x + q.uv.width > 1.0001f || q.uv.y + q.uv.height > 1.0001f)
      fuzz::Violation("a glyph's uv leaves its atlas");
  }
  const engine::Text::AtlasView atlas = engine::Text::Atlas(layout.atlasPage);
  // The atlas is only required once there are quads to draw from it; a layout without any may come
  // with no pixels.
  if (!layout.quads.empty() && (atlas.pixels == nullptr || atlas.width <= 0 || atlas.height <= 0))
    fuzz::Violation("glyphs without an atlas");
  return 0;
}
