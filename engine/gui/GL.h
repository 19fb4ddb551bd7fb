#pragma once
// A small begin/vertex/end helper over GUI::DrawUnitQuads for code that draws its shapes corner by
// corner: unit-square coordinates, origin bottom left, four vertices a quad, colour set per vertex.
#include "engine/core/Math.h"

namespace engine::GL {
void Begin();
void Color(const engine::Color& c);
void Vertex(float x, float y);
// Hands the batch to the interface at the current GUI::depth (drawn in the Repaint pass only).
void End();
}  // namespace engine::GL
