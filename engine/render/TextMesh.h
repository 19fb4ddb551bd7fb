#pragma once
#include <string>
#include <vector>

#include <cstdint>

#include "engine/core/Bounds.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/RenderWorld.h"
#include "engine/text/Text.h"

namespace engine {

enum class TextAlignment { Left, Center, Right };

// Text in the scene, in the object's local x/y plane, read from the side its forward axis points away
// from (a camera looking along the object's forward reads it). One font pixel is characterSize / 10
// world units at fontSize (13 when 0); the glyphs are rasterised larger when needed to stay sharp.
// Hidden while a MeshRenderer on the same object is disabled, so renderer switches work on texts too.
class TextMesh : public Component {
  TARNEL_COMPONENT(TextMesh, Component)

 public:
  std::string text;
  int fontSize = 0;
  float characterSize = 1;
  float lineSpacing = 1;
  TextAnchor anchor = TextAnchor::UpperLeft;
  TextAlignment alignment = TextAlignment::Left;
  Color color{1, 1, 1, 1};

  // Laid-out glyphs in the object's local space (x right, y up, z = 0), with atlas uvs.
  struct Glyph {
    Vector3 corners[4];  // bottom left, top left, top right, bottom right
    Rect uv;             // atlas uv, v down from the atlas top
  };
  struct Geometry {
    std::vector<Glyph> glyphs;
    int atlasPage = 0;
    Vector2 atlasSize{0, 0};
  };
  Geometry BuildGeometry() const;
  // The laid-out text as one coverage picture with an empty border, and the rectangle of the object's
  // plane it covers. Drawn as a single quad, its mip levels shrink the whole text at once, so a far or
  // slanted sign fades evenly instead of losing letters between the pixels and pulling in neighbours
  // of the shared glyph atlas at every glyph's edge.
  struct Picture {
    std::vector<uint8_t> coverage;  // width x height, rows from the top
    int width = 0, height = 0;
    Vector3 corners[4];  // bottom left, top left, top right, bottom right
  };
  static constexpr int kPictureBorder = 4;      // empty pixels around the glyphs
  static constexpr int kMaxPictureSide = 4096;  // larger texts are halved until they fit
  Picture BuildPicture() const;
  // World box around the glyphs (a zero box at the object without visible text).
  Bounds bounds() const;
  // False when hidden by a disabled MeshRenderer on the object.
  bool Visible() const;

  // Pixel size the glyphs are rasterised at, and world units per such pixel.
  int RasterSize() const;
  float UnitsPerPixel() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  // The glyphs placed in raster pixels of the text block (x right, y down from its top left).
  struct Placed {
    TextLayout layout;
    float ox = 0, oy = 0;  // the anchor's shift of the block
  };
  Placed Place() const;
  // A raster pixel position in the object's plane.
  Vector3 Local(float x, float y) const;
  RenderWorld::Membership<TextMesh> listed_;
};

}  // namespace engine
