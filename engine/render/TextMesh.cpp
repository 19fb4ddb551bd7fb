#include "engine/render/TextMesh.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"

namespace engine {

void TextMesh::Reflect(TypeBuilder<TextMesh>& t) {
  RegisterEnum<TextAnchor>("TextAnchor", {{"UpperLeft", TextAnchor::UpperLeft},
                                          {"UpperCenter", TextAnchor::UpperCenter},
                                          {"UpperRight", TextAnchor::UpperRight},
                                          {"MiddleLeft", TextAnchor::MiddleLeft},
                                          {"MiddleCenter", TextAnchor::MiddleCenter},
                                          {"MiddleRight", TextAnchor::MiddleRight},
                                          {"LowerLeft", TextAnchor::LowerLeft},
                                          {"LowerCenter", TextAnchor::LowerCenter},
                                          {"LowerRight", TextAnchor::LowerRight}});
  RegisterEnum<TextAlignment>(
      "TextAlignment",
      {{"Left", TextAlignment::Left}, {"Center", TextAlignment::Center}, {"Right", TextAlignment::Right}});
  t.Field("text", &TextMesh::text);
  t.Field("fontSize", &TextMesh::fontSize);
  t.Field("characterSize", &TextMesh::characterSize);
  t.Field("lineSpacing", &TextMesh::lineSpacing);
  t.Field("anchor", &TextMesh::anchor);
  t.Field("alignment", &TextMesh::alignment);
  t.Field("color", &TextMesh::color);
}
TARNEL_IMPLEMENT(TextMesh, "TextMesh")

void TextMesh::OnEnable() {
  listed_.Join(this);
}
void TextMesh::OnDisable() {
  listed_.Leave();
}

namespace {
constexpr int kDefaultFontSize = 13;
constexpr int kMinRaster = 48;  // below this, glyphs blur when the text is seen up close
int NominalSize(int fontSize) {
  return fontSize > 0 ? fontSize : kDefaultFontSize;
}
}  // namespace

int TextMesh::RasterSize() const {
  const int nominal = NominalSize(fontSize);
  if (nominal >= kMinRaster) return std::min(nominal, 256);
  return nominal * ((kMinRaster + nominal - 1) / nominal);
}

float TextMesh::UnitsPerPixel() const {
  return characterSize * 0.1f * static_cast<float>(NominalSize(fontSize)) / static_cast<float>(RasterSize());
}

bool TextMesh::Visible() const {
  const MeshRenderer* r = GetComponent<MeshRenderer>();
  return !r || r->enabled();
}

TextMesh::Geometry TextMesh::BuildGeometry() const {
  Geometry g;
  if (text.empty()) return g;
  const int px = RasterSize();
  // Lay the lines out inside their own block (alignment), then place the block by the anchor.
  const Vector2 size = Text::Measure(text, px);
  const TextAnchor lineAnchor = alignment == TextAlignment::Left     ? TextAnchor::UpperLeft
                                : alignment == TextAlignment::Center ? TextAnchor::UpperCenter
                                                                     : TextAnchor::UpperRight;
  const TextLayout layout = Text::Layout(text, px, Rect(0, 0, size.x, size.y), lineAnchor, false);
  g.atlasPage = layout.atlasPage;
  g.atlasSize = layout.atlasSize;
  const int col = static_cast<int>(anchor) % 3, row = static_cast<int>(anchor) / 3;
  const float ox = -size.x * 0.5f * static_cast<float>(col);
  const float oy = -size.y * 0.5f * static_cast<float>(row);
  const float unit = UnitsPerPixel();
  const float lineHeight = Text::LineHeight(px);
  for (const GlyphQuad& q : layout.quads) {
    // Extra line spacing moves each line down from the first.
    const float line = lineHeight > 0 ? std::floor((q.rect.y + q.rect.height * 0.5f) / lineHeight) : 0;
    const float shift = line * lineHeight * (lineSpacing - 1);
    const float x0 = (q.rect.x + ox) * unit, x1 = (q.rect.x + q.rect.width + ox) * unit;
    const float y0 = -(q.rect.y + shift + oy) * unit, y1 = -(q.rect.y + q.rect.height + shift + oy) * unit;
    Glyph gl;
    gl.corners[0] = Vector3(x0, y1, 0);
    gl.corners[1] = Vector3(x0, y0, 0);
    gl.corners[2] = Vector3(x1, y0, 0);
    gl.corners[3] = Vector3(x1, y1, 0);
    gl.uv = q.uv;
    g.glyphs.push_back(gl);
  }
  return g;
}

Bounds TextMesh::bounds() const {
  const Geometry g = BuildGeometry();
  Bounds b;
  b.center = transform()->position();
  if (g.glyphs.empty()) return b;
  Vector3 lo(FLT_MAX), hi(-FLT_MAX);
  const Matrix4& m = transform()->localToWorldMatrix();
  for (const Glyph& gl : g.glyphs)
    for (const Vector3& c : gl.corners) {
      const Vector3 w = Vector3(m * Vector4(c, 1));
      lo = glm::min(lo, w);
      hi = glm::max(hi, w);
    }
  b = Bounds::FromMinMax(lo, hi);
  return b;
}

}  // namespace engine
