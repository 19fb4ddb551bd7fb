// The shipped back end: draws through Canvas, measures through Text, reads Input's frame events. Kept in
// its own file so that the logic links without the renderer.
#include "engine/gui/GuiBackend.h"
#include "engine/gui/GuiService.h"
#include "engine/input/Input.h"
#include "engine/render/Canvas.h"
#include "engine/text/Text.h"

namespace engine {

namespace {
class CanvasBackend final : public GuiBackend {
 public:
  Vector2 ScreenSize() override {
    return {static_cast<float>(Canvas::ScreenWidth()), static_cast<float>(Canvas::ScreenHeight())};
  }
  Vector2 MousePosition() override {
    // Input counts from the bottom left, the interface from the top left; undo Input's own flip.
    Vector3 m = Input::mousePosition();
    return {m.x, static_cast<float>(Input::screenHeight()) - m.y};
  }
  const std::vector<InputEvent>& FrameEvents() override { return Input::FrameEvents(); }
  Vector2 MeasureText(std::string_view utf8, int pixelSize, float maxWidth) override {
    return Text::Ready() ? Text::Measure(utf8, pixelSize, maxWidth) : Vector2(0, 0);
  }
  void DrawRect(const Rect& r, const Color& color) override { Canvas::DrawRect(r, color); }
  void DrawTexture(const Rect& r, const Texture* texture, const Color& tint, const Rect& uv) override {
    Canvas::DrawTexture(r, texture, tint, uv);
  }
  void DrawText(const Rect& r, std::string_view utf8, int pixelSize, const Color& color, TextAnchor anchor,
                bool wordWrap) override {
    Canvas::DrawText(r, utf8, pixelSize, color, anchor, wordWrap);
  }
  void DrawUnitQuads(const UnitVertex* vertices, size_t count) override {
    Canvas::DrawUnitQuads(vertices, count);
  }
};
}  // namespace

GuiBackend& CanvasGuiBackend() {
  static CanvasBackend backend;
  return backend;
}

void Gui::Initialize() {
  Initialize(CanvasGuiBackend());
}

}  // namespace engine
