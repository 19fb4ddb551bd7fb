#pragma once
// The recorded canvas calls of the frame, for the renderers and for tests that check what the
// interface drew.
#include <string>
#include <vector>

#include "engine/render/Canvas.h"

namespace engine::Canvas {

struct Command {
  enum Kind { kRect, kTexture, kText, kUnitQuads };
  Kind kind = kRect;
  Rect rect;
  Color color;
  const Texture* texture = nullptr;
  Rect uv{0, 0, 1, 1};
  std::string text;
  int pixelSize = 0;
  TextAnchor anchor = TextAnchor::UpperLeft;
  bool wordWrap = false;
  size_t firstVertex = 0, vertexCount = 0;  // kUnitQuads: a range of UnitVertices()
};

const std::vector<Command>& Commands();
const std::vector<UnitVertex>& UnitVertices();
// Forgets the recorded calls; the renderer does this as each frame begins.
void Clear();
// The renderer reports the size of what it draws into; before any renderer it is 1280 x 720.
void SetScreenSize(int width, int height);

}  // namespace engine::Canvas
