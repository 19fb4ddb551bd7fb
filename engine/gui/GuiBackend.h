#pragma once
// What the interface needs from the rest of the engine: screen size, the frame's input events, text
// measuring and drawing. The shipped back end forwards to Canvas, Text and Input; tests put a recording
// one in its place.
#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/Input.h"
#include "engine/render/Canvas.h"
#include "engine/text/Text.h"

namespace engine {

class Texture;

class GuiBackend {
 public:
  virtual ~GuiBackend() = default;
  virtual Vector2 ScreenSize() = 0;
  // Where the mouse is now, interface pixels, origin top left.
  virtual Vector2 MousePosition() = 0;
  virtual const std::vector<InputEvent>& FrameEvents() = 0;
  virtual Vector2 MeasureText(std::string_view utf8, int pixelSize, float maxWidth) = 0;

  virtual void DrawRect(const Rect& r, const Color& color) = 0;
  virtual void DrawTexture(const Rect& r, const Texture* texture, const Color& tint, const Rect& uv) = 0;
  virtual void DrawText(const Rect& r, std::string_view utf8, int pixelSize, const Color& color,
                        TextAnchor anchor, bool wordWrap) = 0;
  virtual void DrawUnitQuads(const UnitVertex* vertices, size_t count) = 0;
};

// Canvas, Text and Input (backend/CanvasBackend.cpp).
GuiBackend& CanvasGuiBackend();

}  // namespace engine
