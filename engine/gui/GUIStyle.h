#pragma once
// The look of a control: text size, anchor, wrapping, colours and padding. Controls take a style by
// reference each call, so a component keeps its styles as members and retunes them every pass.
#include <string_view>

#include "engine/core/Math.h"
#include "engine/text/Text.h"

namespace engine {

// Space kept clear inside a rectangle, in pixels.
struct RectOffset {
  float left = 0, right = 0, top = 0, bottom = 0;
  constexpr RectOffset() = default;
  constexpr RectOffset(float l, float r, float t, float b) : left(l), right(r), top(t), bottom(b) {}
  Rect Remove(const Rect& r) const {
    return Rect(r.x + left, r.y + top, r.width - left - right, r.height - top - bottom);
  }
  bool operator==(const RectOffset&) const = default;
};

struct GUIStyle {
  static constexpr int kDefaultFontSize = 14;

  int fontSize = 0;  // pixels; 0 takes kDefaultFontSize
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wordWrap = false;
  Color textColor{1, 1, 1, 1};
  // Background fill per state; a fully transparent one draws nothing.
  Color normalBackground{0, 0, 0, 0};
  Color hoverBackground{0, 0, 0, 0};   // the mouse is over the control
  Color activeBackground{0, 0, 0, 0};  // the control is held down
  RectOffset padding;

  int PixelSize() const { return fontSize > 0 ? fontSize : kDefaultFontSize; }
  // Size the text takes on one line, padding included.
  Vector2 CalcSize(std::string_view text) const;
  // Height the text takes in a control of this width, padding included (wrapped when wordWrap is set).
  float CalcHeight(std::string_view text, float width) const;

  // The looks used when a control is given no style; changing them changes every such control.
  static GUIStyle& label();
  static GUIStyle& box();
  static GUIStyle& button();
};

}  // namespace engine
