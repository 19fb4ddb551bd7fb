#pragma once
// Interface drawing over the 3D picture, in call order. The immediate-mode interface and the line
// overlay draw through here; the renderer batches it and draws it after the scene. The null renderer
// keeps the calls countable for tests.
#include <cstddef>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/text/Text.h"

namespace engine {

class Texture;

// A vertex of the unit-square overlay: origin bottom left, (1,1) top right.
struct UnitVertex {
  Vector2 position;
  Color color;
};

namespace Canvas {
int ScreenWidth();
int ScreenHeight();

// Pixels, origin top left, y down.
void DrawRect(const Rect& r, const Color& color);
void DrawTexture(const Rect& r, const Texture* texture, const Color& tint, const Rect& uv = Rect(0, 0, 1, 1));
void DrawText(const Rect& r, std::string_view utf8, int pixelSize, const Color& color, TextAnchor anchor,
              bool wordWrap);
// Alpha-blended quads with per-vertex colours in the unit square; count is a multiple of 4.
void DrawUnitQuads(const UnitVertex* vertices, size_t count);

// Number of draw calls issued this frame (tests and the null renderer).
size_t CommandCount();
}  // namespace Canvas

}  // namespace engine
