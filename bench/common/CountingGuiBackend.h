#pragma once
// An interface back end for benchmarks: a fixed 1280 x 720 screen, a pointer that stands still, texts
// measured by a rule of thumb, and every draw counted instead of drawn.
#include <string_view>
#include <vector>

#include "engine/gui/GuiBackend.h"

namespace bench {

using namespace engine;

class CountingBackend : public GuiBackend {
 public:
  std::vector<InputEvent> events;
  size_t draws = 0;
  Vector2 ScreenSize() override { return {1280, 720}; }
  Vector2 MousePosition() override { return {400, 300}; }
  const std::vector<InputEvent>& FrameEvents() override { return events; }
  Vector2 MeasureText(std::string_view s, int px, float) override {
    return {0.5f * px * s.size(), float(px)};
  }
  void DrawRect(const Rect&, const Color&) override { ++draws; }
  void DrawTexture(const Rect&, const Texture*, const Color&, const Rect&) override { ++draws; }
  void DrawText(const Rect&, std::string_view, int, const Color&, TextAnchor, bool) override { ++draws; }
  void DrawUnitQuads(const UnitVertex*, size_t) override { ++draws; }
};

}  // namespace bench
