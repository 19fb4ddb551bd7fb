#pragma once
// The counting back end, but measuring with the real face and laying out each drawn text through
// FreeType: the work the shipped canvas does for every text, short of the draw itself.
#include <string_view>

#include "bench/common/CountingGuiBackend.h"
#include "engine/text/Text.h"

namespace bench {

class TextLayoutBackend : public CountingBackend {
 public:
  size_t glyphs = 0;
  Vector2 MeasureText(std::string_view s, int px, float maxWidth) override {
    return Text::Measure(s, px, maxWidth);
  }
  void DrawText(const Rect& r, std::string_view s, int px, const Color&, TextAnchor anchor,
                bool wrap) override {
    ++draws;
    glyphs += Text::Layout(s, px, r, anchor, wrap).quads.size();
  }
};

}  // namespace bench
