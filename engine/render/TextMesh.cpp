#include "engine/render/TextMesh.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>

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

TextMesh::Placed TextMesh::Place() const {
  Placed p;
  if (text.empty()) return p;
  const int px = RasterSize();
  // Lay the lines out inside their own block (alignment), then place the block by the anchor.
  const Vector2 size = Text::Measure(text, px);
  const TextAnchor lineAnchor = alignment == TextAlignment::Left     ? TextAnchor::UpperLeft
                                : alignment == TextAlignment::Center ? TextAnchor::UpperCenter
                                                                     : TextAnchor::UpperRight;
  p.layout = Text::Layout(text, px, Rect(0, 0, size.x, size.y), lineAnchor, false);
  const int col = static_cast<int>(anchor) % 3, row = static_cast<int>(anchor) / 3;
  p.ox = -size.x * 0.5f * static_cast<float>(col);
  p.oy = -size.y * 0.5f * static_cast<float>(row);
  // Extra line spacing moves each line down from the first.
  const float lineHeight = Text::LineHeight(px);
  for (GlyphQuad& q : p.layout.quads) {
    const float line = lineHeight > 0 ? std::floor((q.rect.y + q.rect.height * 0.5f) / lineHeight) : 0;
    q.rect.y += line * lineHeight * (lineSpacing - 1);
  }
  return p;
}

Vector3 TextMesh::Local(float x, float y) const {
  const float unit = UnitsPerPixel();
  return Vector3(x * unit, -y * unit, 0);
}

TextMesh::Geometry TextMesh::BuildGeometry() const {
  Geometry g;
  const Placed p = Place();
  g.atlasPage = p.layout.atlasPage;
  g.atlasSize = p.layout.atlasSize;
  for (const GlyphQuad& q : p.layout.quads) {
    const float x0 = q.rect.x + p.ox, x1 = x0 + q.rect.width;
    const float y0 = q.rect.y + p.oy, y1 = y0 + q.rect.height;
    Glyph gl;
    gl.corners[0] = Local(x0, y1);
    gl.corners[1] = Local(x0, y0);
    gl.corners[2] = Local(x1, y0);
    gl.corners[3] = Local(x1, y1);
    gl.uv = q.uv;
    g.glyphs.push_back(gl);
  }
  return g;
}

TextMesh::Picture TextMesh::BuildPicture() const {
  Picture pic;
  const Placed p = Place();
  if (p.layout.quads.empty()) return pic;
  const Text::AtlasView atlas = Text::Atlas(p.layout.atlasPage);
  if (!atlas.pixels) return pic;
  // Whole pixels: a glyph lands on the picture's grid, a fraction of a raster pixel off at most.
  struct Spot {
    int x, y, ax, ay, w, h;
  };
  std::vector<Spot> spots;
  int x0 = INT32_MAX, y0 = INT32_MAX, x1 = INT32_MIN, y1 = INT32_MIN;
  for (const GlyphQuad& q : p.layout.quads) {
    Spot s{static_cast<int>(std::lround(q.rect.x + p.ox)), static_cast<int>(std::lround(q.rect.y + p.oy)),
           static_cast<int>(std::lround(q.uv.x * p.layout.atlasSize.x)),
           static_cast<int>(std::lround(q.uv.y * p.layout.atlasSize.y)),
           static_cast<int>(std::lround(q.rect.width)), static_cast<int>(std::lround(q.rect.height))};
    s.w = std::min(s.w, atlas.width - s.ax);
    s.h = std::min(s.h, atlas.height - s.ay);
    if (s.w <= 0 || s.h <= 0 || s.ax < 0 || s.ay < 0) continue;
    spots.push_back(s);
    x0 = std::min(x0, s.x);
    y0 = std::min(y0, s.y);
    x1 = std::max(x1, s.x + s.w);
    y1 = std::max(y1, s.y + s.h);
  }
  if (spots.empty()) return pic;
  x0 -= kPictureBorder;
  y0 -= kPictureBorder;
  x1 += kPictureBorder;
  y1 += kPictureBorder;
  int w = x1 - x0, h = y1 - y0;
  std::vector<uint8_t> full(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
  for (const Spot& s : spots)
    for (int y = 0; y < s.h; ++y) {
      const uint8_t* from = atlas.pixels + static_cast<size_t>(s.ay + y) * static_cast<size_t>(atlas.width) +
                            static_cast<size_t>(s.ax);
      uint8_t* to = &full[static_cast<size_t>(s.y - y0 + y) * static_cast<size_t>(w) + static_cast<size_t>(s.x - x0)];
      for (int x = 0; x < s.w; ++x) to[x] = std::max(to[x], from[x]);  // glyphs may overlap a little
    }
  // A text too large for one texture is halved (each pixel the mean of four) until it fits; it still
  // covers the same rectangle.
  while (w > kMaxPictureSide || h > kMaxPictureSide) {
    const int hw = (w + 1) / 2, hh = (h + 1) / 2;
    std::vector<uint8_t> half(static_cast<size_t>(hw) * static_cast<size_t>(hh));
    auto at = [&](int x, int y) {
      return static_cast<int>(full[static_cast<size_t>(std::min(y, h - 1)) * static_cast<size_t>(w) +
                                   static_cast<size_t>(std::min(x, w - 1))]);
    };
    for (int y = 0; y < hh; ++y)
      for (int x = 0; x < hw; ++x)
        half[static_cast<size_t>(y) * static_cast<size_t>(hw) + static_cast<size_t>(x)] = static_cast<uint8_t>(
            (at(2 * x, 2 * y) + at(2 * x + 1, 2 * y) + at(2 * x, 2 * y + 1) + at(2 * x + 1, 2 * y + 1) + 2) / 4);
    full = std::move(half);
    w = hw;
    h = hh;
  }
  pic.coverage = std::move(full);
  pic.width = w;
  pic.height = h;
  const float fx0 = static_cast<float>(x0), fy0 = static_cast<float>(y0);
  const float fx1 = static_cast<float>(x1), fy1 = static_cast<float>(y1);
  pic.corners[0] = Local(fx0, fy1);
  pic.corners[1] = Local(fx0, fy0);
  pic.corners[2] = Local(fx1, fy0);
  pic.corners[3] = Local(fx1, fy1);
  return pic;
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
