/*
 * Keeps one font face open in shared static state and answers size, glyph bitmap and kerning
 * queries on it, turning FreeType's fixed-point results into float pixels. Open has to succeed
 * first; until then the queries return default results without touching FreeType. Calls that take
 * a pixel size go through UseSize, because the face holds one active size at a time. Nothing here
 * locks that state, so calls must not overlap between threads.
 */
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstring>

#include "engine/text/backend/Face.h"

namespace engine::text_backend {

namespace {
struct State {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  int currentSize = 0;
};
State& state() {
  static State s;
  return s;
}

void UseSize(int px) {
  State& s = state();
  // Close puts currentSize back to 0, so a newly opened face gets its size set on the first
  // non-zero request.
  if (s.currentSize == px) return;
  FT_Set_Pixel_Sizes(s.face, 0, static_cast<FT_UInt>(px));
  s.currentSize = px;
}
}  // namespace

bool Open(const std::string& path, std::string& error) {
  Close();
  State& s = state();
  if (FT_Init_FreeType(&s.library) != 0) {
    error = "FreeType could not start";
    s.library = nullptr;
    return false;
  }
  const FT_Error e = FT_New_Face(s.library, path.c_str(), 0, &s.face);
  if (e != 0) {
    error = "cannot open font " + path + " (FreeType error " + std::to_string(e) + ")";
    // Cleared first, so that Close releases only the library.
    s.face = nullptr;
    Close();
    return false;
  }
  FT_Select_Charmap(s.face, FT_ENCODING_UNICODE);
  return true;
}

void Close() {
  State& s = state();
  // The face goes before the library, which would otherwise destroy it and leave this handle
  // dangling.
  if (s.face) FT_Done_Face(s.face);
  if (s.library) FT_Done_FreeType(s.library);
  s = State{};
}

bool IsOpen() {
  return state().face != nullptr;
}

SizeMetrics Metrics(int px) {
  SizeMetrics m;
  if (!IsOpen()) return m;
  UseSize(px);
  const FT_Size_Metrics& sm = state().face->size->metrics;
  // Metrics are in 1/64 pixel: 832 becomes 13.0.
  m.ascender = static_cast<float>(sm.ascender) / 64.f;
  // FreeType's descender is normally negative, below the baseline; the sign is flipped, so -192
  // becomes 3.0.
  m.descender = static_cast<float>(-sm.descender) / 64.f;
  m.lineHeight = static_cast<float>(sm.height) / 64.f;
  return m;
}

RasterGlyph Render(char32_t cp, int px) {
  RasterGlyph g;
  if (!IsOpen()) return g;
  UseSize(px);
  FT_Face face = state().face;
  // A character the font lacks gives index 0, whose missing-glyph shape is still rendered;
  // HasGlyph tells the two apart.
  const FT_UInt index = FT_Get_Char_Index(face, cp);
  if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) return g;
  const FT_GlyphSlot slot = face->glyph;
  const FT_Bitmap& bm = slot->bitmap;
  g.advance = static_cast<float>(slot->advance.x) / 64.f;
  g.left = slot->bitmap_left;
  g.top = slot->bitmap_top;
  g.width = static_cast<int>(bm.width);
  g.height = static_cast<int>(bm.rows);
  g.coverage.resize(static_cast<size_t>(g.width) * static_cast<size_t>(g.height));
  for (int y = 0; y < g.height; ++y) {
    // Rows may be padded, so the source steps by pitch while coverage is packed at width.
    const unsigned char* row = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
    if (bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
      std::memcpy(&g.coverage[static_cast<size_t>(y * g.width)], row, static_cast<size_t>(g.width));
    } else if (bm.pixel_mode == FT_PIXEL_MODE_MONO) {
      // Eight pixels a byte, leftmost in the top bit: x = 10 tests 0x20 of byte 1.
      for (int x = 0; x < g.width; ++x)
        g.coverage[static_cast<size_t>(y * g.width + x)] = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
    }
  }
  return g;
}

bool HasGlyph(char32_t cp) {
  return IsOpen() && FT_Get_Char_Index(state().face, cp) != 0;
}

float Kerning(char32_t left, char32_t right, int px) {
  if (!IsOpen() || !FT_HAS_KERNING(state().face)) return 0;
  UseSize(px);
  FT_Face face = state().face;
  FT_Vector k{0, 0};
  if (FT_Get_Kerning(face, FT_Get_Char_Index(face, left), FT_Get_Char_Index(face, right), FT_KERNING_DEFAULT,
                     &k) != 0)
    return 0;
  return static_cast<float>(k.x) / 64.f;
}

}  // namespace engine::text_backend
