#pragma once
// Internal state of the interface passes, shared by the passes and the controls. Not for game code.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/gui/Event.h"
#include "engine/gui/GuiBackend.h"

namespace engine::detail {

struct DrawCommand {
  enum Kind : uint8_t { kRect, kTexture, kText, kQuads };
  Kind kind = kRect;
  bool wordWrap = false;
  TextAnchor anchor = TextAnchor::UpperLeft;
  int depth = 0;
  int pixelSize = 0;
  Rect rect;
  Color color;
  Rect uv;
  const Texture* texture = nullptr;
  uint32_t begin = 0, size = 0;  // text bytes or vertices in the arenas
};

struct ControlRecord {
  int id;
  Rect rect;
  int depth;
};

class GuiContext {
 public:
  explicit GuiContext(GuiBackend& b) : backend(b) {}

  GuiBackend& backend;
  Event event;
  Vector2 screen{0, 0};
  int passCount = 0;

  // Controls met in this pass and in the one before, by call order; presses are settled against the
  // pass before, which drew (or would have drawn) the same controls.
  int nextId = 0;
  std::vector<ControlRecord> controls, prevControls;
  int RegisterControl(const Rect& r, int depth);
  // The control drawn on top at p in the previous pass, or 0 when none was there.
  int TopmostAt(const Vector2& p) const;
  bool Wins(int id, const Vector2& p) const {
    int top = TopmostAt(p);
    return top == 0 || top == id;
  }

  // Which control each pointer (mouse button or finger) is holding down.
  static int PointerOf(const Event& e) { return e.isTouch ? e.fingerId : -1 - e.button; }
  int HotFor(int pointer) const;
  bool IsHot(int control) const;
  void SetHot(int pointer, int control);
  void Release(int pointer);

  // Repaint list.
  bool repaint = false;
  std::vector<DrawCommand> commands;
  std::string text;
  std::vector<UnitVertex> vertices;
  DrawCommand& NewCommand(DrawCommand::Kind kind, int depth, const Rect& r, const Color& c);
  void AddRect(const Rect& r, const Color& c, int depth);
  void AddTexture(const Rect& r, const Texture* t, const Color& c, const Rect& uv, int depth);
  void AddText(const Rect& r, std::string_view s, int px, const Color& c, TextAnchor a, bool wrap, int depth);
  void AddQuads(const UnitVertex* v, size_t count, int depth);
  void Flush();
  void ClearCommands();

  // Input state across events.
  std::vector<InputEvent> frameEvents;
  Vector2 lastMouse{0, 0};
  uint32_t mouseButtons = 0;
  struct Finger {
    int id;
    Vector2 position;
  };
  std::vector<Finger> fingers;
  Event Translate(const InputEvent& in);

 private:
  struct Hot {
    int pointer;
    int control;
  };
  std::vector<Hot> hot_;
  std::vector<uint32_t> order_;
  bool mixedDepth_ = false;
  int firstDepth_ = 0;
  void NoteDepth(int depth);
};

// The context of the pass being run, or null outside the passes.
GuiContext* CurrentContext();
// The back end registered by Gui::Initialize (for measuring outside a pass), or null.
GuiBackend* DefaultBackend();
void SetDefaultBackend(GuiBackend* backend);

}  // namespace engine::detail
