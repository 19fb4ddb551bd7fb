/*
 * Measures text for layout and holds the shared default styles. Both size methods go through
 * Measure and add the padding back, while each default is built on first use and then handed out
 * by reference, so edits persist.
 */
#include "engine/gui/GUIStyle.h"

#include <algorithm>

#include "engine/gui/GuiContext.h"

namespace engine {

namespace {
Vector2 Measure(std::string_view text, int px, float maxWidth) {
  GuiBackend* b = nullptr;
  // Inside a pass, that pass's own back end measures; with no back end at all the text counts as 0
  // by 0.
  if (detail::GuiContext* c = detail::CurrentContext())
    b = &c->backend;
  else
    b = detail::DefaultBackend();
  return b && !text.empty() ? b->MeasureText(text, px, maxWidth) : Vector2(0, 0);
}
}  // namespace

Vector2 GUIStyle::CalcSize(std::string_view text) const {
  // Width 0 asks for no wrapping, even when wordWrap is set.
  Vector2 s = Measure(text, PixelSize(), 0);
  return {s.x + padding.left + padding.right, s.y + padding.top + padding.bottom};
}

// With wordWrap on, width 100 and side padding of 4 each, the text wraps at 92.
float GUIStyle::CalcHeight(std::string_view text, float width) const {
  // Text's maxWidth 0 means "no wrapping", so a control narrower than its padding still wraps hard.
  float inner = wordWrap ? std::max(1.f, width - padding.left - padding.right) : 0.f;
  return Measure(text, PixelSize(), inner).y + padding.top + padding.bottom;
}

GUIStyle& GUIStyle::label() {
  static GUIStyle s = [] {
    GUIStyle g;
    g.wordWrap = true;
    return g;
  }();
  return s;
}

GUIStyle& GUIStyle::box() {
  static GUIStyle s = [] {
    GUIStyle g;
    g.alignment = TextAnchor::UpperCenter;
    g.wordWrap = true;
    g.normalBackground = g.hoverBackground = g.activeBackground = Color(0, 0, 0, 0.5f);
    g.padding = RectOffset(4, 4, 4, 4);
    return g;
  }();
  return s;
}

GUIStyle& GUIStyle::button() {
  static GUIStyle s = [] {
    GUIStyle g;
    g.alignment = TextAnchor::MiddleCenter;
    g.normalBackground = Color(0.22f, 0.22f, 0.22f, 0.9f);
    g.hoverBackground = Color(0.32f, 0.32f, 0.32f, 0.9f);
    g.activeBackground = Color(0.12f, 0.12f, 0.12f, 0.9f);
    g.padding = RectOffset(4, 4, 4, 4);
    return g;
  }();
  return s;
}

}  // namespace engine
