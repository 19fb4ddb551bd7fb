/*
 * Runs the immediate-mode controls against the context of the current pass: drawing calls become
 * commands queued at the current depth, and buttons turn pointer events into clicks. A button
 * registers itself, claims the pointer on press and answers true on release; the claim lives in
 * the context between passes. Outside a pass the controls do nothing and Button returns false.
 */
#include "engine/gui/GUI.h"

#include "engine/gui/GuiContext.h"

namespace engine::GUI {

namespace {
using detail::GuiContext;

Color Mul(const Color& a, const Color& b) {
  return Color(a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a);
}

void Background(GuiContext& c, const Rect& r, const Color& styleColor) {
  if (styleColor.a <= 0) return;
  // Tints multiply per channel, so a style alpha of 0.5 under a color alpha of 0.5 queues 0.25.
  Color col = Mul(Mul(styleColor, backgroundColor), color);
  if (col.a > 0) c.AddRect(r, col, depth);
}

void Content(GuiContext& c, const Rect& r, std::string_view text, const GUIStyle& style) {
  if (text.empty()) return;
  Color col = Mul(Mul(style.textColor, contentColor), color);
  if (col.a <= 0) return;
  c.AddText(style.padding.Remove(r), text, style.PixelSize(), col, style.alignment, style.wordWrap, depth);
}
}  // namespace

void Label(const Rect& r, std::string_view text) {
  Label(r, text, GUIStyle::label());
}

void Label(const Rect& r, std::string_view text, const GUIStyle& style) {
  GuiContext* c = detail::CurrentContext();
  if (!c || !c->repaint) return;
  Background(*c, r, style.normalBackground);
  Content(*c, r, text, style);
}

void Box(const Rect& r, std::string_view text) {
  Box(r, text, GUIStyle::box());
}

void Box(const Rect& r, std::string_view text, const GUIStyle& style) {
  Label(r, text, style);
}

bool Button(const Rect& r, std::string_view text) {
  return Button(r, text, GUIStyle::button());
}

bool Button(const Rect& r, std::string_view text, const GUIStyle& style) {
  GuiContext* c = detail::CurrentContext();
  if (!c) return false;
  // Registered in every pass before the event is looked at, because ids follow call order and the
  // hold and overlap checks compare ids across passes.
  const int id = c->RegisterControl(r, depth);
  Event& e = c->event;
  const int pointer = GuiContext::PointerOf(e);
  switch (e.type) {
    case EventType::MouseDown:
      if ((e.isTouch || e.button == 0) && r.Contains(e.mousePosition) && c->Wins(id, e.mousePosition)) {
        c->SetHot(pointer, id);
        e.Use();
      }
      return false;
    case EventType::MouseUp:
      if (c->HotFor(pointer) != id) return false;
      // The hold ends before the position is tested, so letting go outside the button, or a
      // cancelled touch, also frees the pointer.
      c->Release(pointer);
      e.Use();
      return !e.canceled && r.Contains(e.mousePosition);
    case EventType::MouseDrag:
      if (c->HotFor(pointer) == id) e.Use();
      return false;
    case EventType::Repaint: {
      const Color* bg = &style.normalBackground;
      if (c->IsHot(id)) {
        bg = &style.activeBackground;
      } else {
        // Pointer -1 is mouse button 0; while it holds another control, this one shows no hover.
        const int mouseHot = c->HotFor(-1);
        if ((mouseHot == 0 || mouseHot == id) && r.Contains(e.mousePosition) && c->Wins(id, e.mousePosition))
          bg = &style.hoverBackground;
      }
      Background(*c, r, *bg);
      Content(*c, r, text, style);
      return false;
    }
    default:
      return false;
  }
}

void DrawTexture(const Rect& r, const Texture* texture, const Color& tint, const Rect& uv) {
  GuiContext* c = detail::CurrentContext();
  if (!c || !c->repaint || !texture) return;
  Color col = Mul(tint, color);
  if (col.a > 0) c->AddTexture(r, texture, col, uv, depth);
}

void DrawUnitQuads(const UnitVertex* vertices, size_t count) {
  GuiContext* c = detail::CurrentContext();
  // Rounds down to whole quads: 10 vertices become 8, and 3 become 0, which draws nothing.
  count -= count % 4;
  if (!c || !c->repaint || !vertices || count == 0) return;
  c->AddQuads(vertices, count, depth);
}

Vector2 ScreenSize() {
  if (GuiContext* c = detail::CurrentContext()) return c->screen;
  if (GuiBackend* b = detail::DefaultBackend()) return b->ScreenSize();
  return {0, 0};
}

}  // namespace engine::GUI
