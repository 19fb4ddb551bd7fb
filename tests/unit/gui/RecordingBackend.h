/*
 * Implements GuiBackend for tests without drawing anything. A test sets the public screen, mouse
 * and events fields, runs GUI code against the object, then inspects calls and measures, which
 * grow in call order and are not cleared between frames. The four draw methods share one DrawCall
 * record, whose kind tells which fields were filled. Small builder functions make the InputEvent
 * values for the script.
 */
#pragma once
// A back end that keeps every draw call and serves a scripted list of input events, so the passes and
// controls can be checked without a renderer.
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/gui/GuiBackend.h"

// Readable failure messages.
namespace engine {
// GoogleTest finds PrintTo by argument-dependent lookup, so each overload has to sit in the
// namespace of the type it prints.
inline void PrintTo(const Color& c, std::ostream* os) {
  *os << "rgba(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}
inline void PrintTo(const Rect& r, std::ostream* os) {
  *os << "Rect(" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ")";
}
}  // namespace engine
namespace glm {
inline void PrintTo(const vec2& v, std::ostream* os) {
  *os << "(" << v.x << ", " << v.y << ")";
}
}  // namespace glm

namespace guitest {

using namespace engine;

// Fields that a kind does not use keep their defaults, so a kText call has a null texture and a
// kRect call has empty text.
struct DrawCall {
  enum Kind { kRect, kTexture, kText, kQuads } kind;
  Rect rect{};
  Color color{};
  // Not owned: only the pointer is kept, for comparing.
  const Texture* texture = nullptr;
  Rect uv{};
  std::string text{};
  int pixelSize = 0;
  TextAnchor anchor = TextAnchor::UpperLeft;
  bool wordWrap = false;
  std::vector<UnitVertex> vertices{};

  static DrawCall Make(Kind k, const Rect& r = {}, const Color& c = {}) {
    DrawCall d{k};
    d.rect = r;
    d.color = c;
    return d;
  }
};

class RecordingBackend : public GuiBackend {
 public:
  Vector2 screen{800, 600};
  // Outside the screen, so no control lies under the pointer until a test moves it.
  Vector2 mouse{-100, -100};
  std::vector<InputEvent> events;
  std::vector<DrawCall> calls;
  struct MeasureCall {
    std::string text;
    int pixelSize;
    float maxWidth;
  };
  std::vector<MeasureCall> measures;

  Vector2 ScreenSize() override { return screen; }
  Vector2 MousePosition() override { return mouse; }
  const std::vector<InputEvent>& FrameEvents() override { return events; }
  // A fixed-pitch stand-in: half the pixel size a byte, one pixel size a line.
  Vector2 MeasureText(std::string_view utf8, int px, float maxWidth) override {
    // Recorded before any early return, so each call leaves an entry.
    measures.push_back({std::string(utf8), px, maxWidth});
    // Five bytes at 20 px are 50 wide. With maxWidth 0 or 60 the result is {50, 20}; with 40 it is
    // ceil(50 / 40) = 2 lines, so {40, 40}. Bytes are counted, so a multi-byte UTF-8 character is
    // wider than an ASCII one.
    float w = 0.5f * px * static_cast<float>(utf8.size());
    if (maxWidth <= 0 || w <= maxWidth) return {w, static_cast<float>(px)};
    float lines = std::ceil(w / maxWidth);
    return {maxWidth, lines * px};
  }
  void DrawRect(const Rect& r, const Color& c) override {
    calls.push_back(DrawCall::Make(DrawCall::kRect, r, c));
  }
  void DrawTexture(const Rect& r, const Texture* t, const Color& c, const Rect& uv) override {
    DrawCall d = DrawCall::Make(DrawCall::kTexture, r, c);
    d.texture = t;
    d.uv = uv;
    calls.push_back(d);
  }
  void DrawText(const Rect& r, std::string_view s, int px, const Color& c, TextAnchor a, bool wrap) override {
    DrawCall d = DrawCall::Make(DrawCall::kText, r, c);
    // Copied, because a string_view need not outlive the call.
    d.text = std::string(s);
    d.pixelSize = px;
    d.anchor = a;
    d.wordWrap = wrap;
    calls.push_back(d);
  }
  void DrawUnitQuads(const UnitVertex* v, size_t n) override {
    DrawCall d = DrawCall::Make(DrawCall::kQuads);
    // The vertices are copied too, so the caller may reuse its buffer afterwards.
    d.vertices.assign(v, v + n);
    calls.push_back(d);
  }
};

inline InputEvent Mouse(InputEvent::Type type, float x, float y, int button = 0) {
  InputEvent e;
  e.type = type;
  e.position = Vector2(x, y);
  e.button = button;
  return e;
}
inline InputEvent Down(float x, float y, int button = 0) {
  return Mouse(InputEvent::MouseDown, x, y, button);
}
inline InputEvent Up(float x, float y, int button = 0) {
  return Mouse(InputEvent::MouseUp, x, y, button);
}
inline InputEvent Move(float x, float y) {
  return Mouse(InputEvent::MouseMove, x, y);
}
// Built on Mouse, so the button stays 0 and only the finger id tells touches apart.
inline InputEvent Finger(InputEvent::Type type, int id, float x, float y) {
  InputEvent e = Mouse(type, x, y);
  e.fingerId = id;
  return e;
}
inline InputEvent Key(InputEvent::Type type, KeyCode key) {
  InputEvent e;
  e.type = type;
  e.key = key;
  return e;
}

}  // namespace guitest
