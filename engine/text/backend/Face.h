#pragma once
// The one font face, behind a small interface so FreeType stays in one file.
#include <cstdint>
#include <string>
#include <vector>

namespace engine::text_backend {

struct SizeMetrics {
  float ascender = 0;    // pixels above the baseline
  float descender = 0;   // pixels below it (positive)
  float lineHeight = 0;  // baseline to baseline
};

struct RasterGlyph {
  int width = 0, height = 0;  // bitmap size
  int left = 0, top = 0;      // bitmap origin relative to the pen on the baseline, y up
  float advance = 0;
  std::vector<uint8_t> coverage;  // width x height, rows top to bottom
};

bool Open(const std::string& path, std::string& error);
void Close();
bool IsOpen();
SizeMetrics Metrics(int pixelSize);
// Renders a code point at a pixel size; a code point the face lacks gets the face's missing-glyph box.
RasterGlyph Render(char32_t codePoint, int pixelSize);
// False for a code point the face lacks (it would draw the missing-glyph box).
bool HasGlyph(char32_t codePoint);
float Kerning(char32_t left, char32_t right, int pixelSize);

}  // namespace engine::text_backend
