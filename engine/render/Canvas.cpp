/*
 * Records interface draw calls in order in one shared State instead of drawing them. Readers take
 * the list from Commands and the overlay's vertices from UnitVertices, then Clear empties both;
 * the screen size outlives Clear.
 */
#include "engine/render/Canvas.h"

#include "engine/render/CanvasCommands.h"

namespace engine::Canvas {

namespace {
struct State {
  std::vector<Command> commands;
  std::vector<UnitVertex> unitVertices;
  int width = 1280, height = 720;
};
// Built on first use, so it exists however early the first call comes.
State& state() {
  static State s;
  return s;
}
}  // namespace

int ScreenWidth() {
  return state().width;
}
int ScreenHeight() {
  return state().height;
}

void SetScreenSize(int w, int h) {
  // Each side is checked alone: (0, 600) changes only the height.
  if (w > 0) state().width = w;
  if (h > 0) state().height = h;
}

void DrawRect(const Rect& r, const Color& color) {
  Command c;
  c.kind = Command::kRect;
  c.rect = r;
  c.color = color;
  state().commands.push_back(std::move(c));
}

void DrawTexture(const Rect& r, const Texture* texture, const Color& tint, const Rect& uv) {
  Command c;
  c.kind = Command::kTexture;
  c.rect = r;
  // Only the pointer is kept, so the texture must outlive the recorded command.
  c.texture = texture;
  c.color = tint;
  c.uv = uv;
  state().commands.push_back(std::move(c));
}

void DrawText(const Rect& r, std::string_view utf8, int pixelSize, const Color& color, TextAnchor anchor,
              bool wordWrap) {
  Command c;
  c.kind = Command::kText;
  c.rect = r;
  // Copied, since the caller's text may be gone when the command is read.
  c.text = std::string(utf8);
  c.pixelSize = pixelSize;
  c.color = color;
  c.anchor = anchor;
  c.wordWrap = wordWrap;
  state().commands.push_back(std::move(c));
}

void DrawUnitQuads(const UnitVertex* vertices, size_t count) {
  count -= count % 4;  // whole quads only
  if (!vertices || count == 0) return;
  State& s = state();
  Command c;
  c.kind = Command::kUnitQuads;
  // An index stays valid when the vector grows and moves; a pointer would not.
  c.firstVertex = s.unitVertices.size();
  c.vertexCount = count;
  s.unitVertices.insert(s.unitVertices.end(), vertices, vertices + count);
  s.commands.push_back(std::move(c));
}

size_t CommandCount() {
  return state().commands.size();
}
const std::vector<Command>& Commands() {
  return state().commands;
}
const std::vector<UnitVertex>& UnitVertices() {
  return state().unitVertices;
}

void Clear() {
  state().commands.clear();
  // Cleared together with the commands, whose ranges index into it.
  state().unitVertices.clear();
}

}  // namespace engine::Canvas
