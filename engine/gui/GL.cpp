/*
 * Collects coloured corners in one shared batch that End submits as quads and then empties, so one
 * Begin/End run must finish before another starts.
 */
#include "engine/gui/GL.h"

#include <vector>

#include "engine/gui/GUI.h"

namespace engine::GL {

namespace {
std::vector<UnitVertex> g_batch;
engine::Color g_color{1, 1, 1, 1};
}  // namespace

void Begin() {
  g_batch.clear();
  g_color = engine::Color(1, 1, 1, 1);
}

void Color(const engine::Color& c) {
  g_color = c;
}

void Vertex(float x, float y) {
  g_batch.push_back({Vector2(x, y), g_color});
}

void End() {
  GUI::DrawUnitQuads(g_batch.data(), g_batch.size());
  g_batch.clear();
}

}  // namespace engine::GL
