#pragma once
// Immediate-mode controls, called from OnGUI in every interface pass. Rectangles are interface pixels,
// origin top left, y down. Controls draw only in the Repaint pass; Button reacts in the mouse and touch
// passes. The tint and depth below are reset at the start of every pass.
#include <cstddef>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/gui/GUIStyle.h"
#include "engine/render/Canvas.h"

namespace engine {

class Texture;

namespace GUI {
// Multiplies everything drawn (alpha too).
inline Color color{1, 1, 1, 1};
// Multiplies text only.
inline Color contentColor{1, 1, 1, 1};
// Multiplies box and button backgrounds only.
inline Color backgroundColor{1, 1, 1, 1};
// Draw order across the pass: lower depth is drawn on top; equal depths keep call order. Also decides
// which of two overlapping buttons a press goes to.
inline int depth = 0;

void Label(const Rect& r, std::string_view text);
void Label(const Rect& r, std::string_view text, const GUIStyle& style);
// Background and text; takes no input.
void Box(const Rect& r, std::string_view text);
void Box(const Rect& r, std::string_view text, const GUIStyle& style);
// True once, in the pass of the release that ends a press begun on this button, when the release is
// on it too. Mouse button 0 or any finger; overlapping buttons: the one drawn on top takes the press.
bool Button(const Rect& r, std::string_view text);
bool Button(const Rect& r, std::string_view text, const GUIStyle& style);
// Stretched over the rectangle, tinted by tint x color. A null texture draws nothing.
void DrawTexture(const Rect& r, const Texture* texture, const Color& tint = Color(1, 1, 1, 1),
                 const Rect& uv = Rect(0, 0, 1, 1));
// Vertex-coloured quads in the unit square (origin bottom left); count is a multiple of 4, a partial
// last quad is dropped. Not tinted.
void DrawUnitQuads(const UnitVertex* vertices, size_t count);

// Screen size in interface pixels, as read at the start of the running pass.
Vector2 ScreenSize();
}  // namespace GUI

}  // namespace engine
