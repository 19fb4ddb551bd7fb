#pragma once
// What the GL renderer keeps on the GPU: shader programs, frame buffers, and the copies of meshes,
// textures and glyph atlases, uploaded again when their version changes.
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class Mesh;
class Texture;
}  // namespace engine

namespace engine::render_backend {

struct Program {
  GLuint id = 0;
  uint64_t stamp = 0;  // the camera set-up whose uniforms it holds
  std::unordered_map<std::string, GLint> locations;
  GLint operator()(const char* name);
  void Release();
};

// Filters the bound 2D texture linearly (minFilter when shrunk) and clamps it at its edges.
void ClampLinear(GLint minFilter = GL_LINEAR);

// Builds p from the two sources; false with the compiler's log in error.
bool LinkProgram(Program& p, const char* vertex, const char* fragment, std::string& error);

// A colour texture, with a depth buffer unless only finished pictures are copied into it, to draw into.
// The colour is stored blue first: the software rasteriser copies and scales such a picture into a
// window or another such target without depth through its fast path, several times faster.
struct Target {
  GLuint fbo = 0, color = 0, depth = 0;
  int width = 0, height = 0;
  void Release();
  bool Ensure(int w, int h, bool withDepth = true);
};

struct SurfaceVertex {
  float pos[3];
  float normal[3];
  float uv[2];
  float color[4];
};

// A display colour as the linear one light works with.
inline Vector3 Linear(const Color& c) {
  return Vector3(std::pow(std::max(c.r, 0.f), 2.2f), std::pow(std::max(c.g, 0.f), 2.2f),
                 std::pow(std::max(c.b, 0.f), 2.2f));
}

inline SurfaceVertex MakeVertex(const Vector3& p, const Vector3& n, float u, float v, const Color& c) {
  return SurfaceVertex{{p.x, p.y, p.z}, {n.x, n.y, n.z}, {u, v}, {c.r, c.g, c.b, c.a}};
}

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ebo = 0;
  GLuint skinVbo = 0;  // joints and weights (attributes 8 and 9) of a skinned mesh
  uint64_t version = 0;
};

struct GpuAtlas {
  GLuint id = 0;
  uint64_t version = 0;
  int width = 0, height = 0;
};

class GLResources {
 public:
  void Init();
  void Release();

  // The GPU copy of m, uploaded again when it changed.
  GpuMesh& MeshGpu(const Mesh* m);
  // The GPU copy of t, bound to the active unit; fallback (white when 0) for none or a broken one.
  // Stored as it is: a colour picture is filtered in display colours and the surface shader takes the
  // result to linear ones (one conversion a pixel, not one a texel as an sRGB texture costs the software
  // rasteriser).
  GLuint TextureGpu(const Texture* t, GLuint fallback = 0);
  // Filtering of every texture from now on: anisotropic at level (1: none), and the two nearest mip levels
  // blended, or the nearest one only (half the software rasteriser's texture reads, for a seam between
  // levels that the scaled-up picture hides).
  void SetFiltering(int level, bool blendMips);
  // An 8-bit coverage picture (a 3D text, rows from the top) into texture id (made when 0), at v = 0 its
  // top row, with its mip levels blended and anisotropic filtering as far as the driver offers, up to 4:
  // seen at a slant a text stays readable only so, and on the few pixels a text covers the software
  // rasteriser's extra reads cost little. Stored in the corner of a power-of-two texture (that
  // rasteriser's anisotropic filter drops strokes from textures of other sizes); returns the uv of the
  // picture's far corner.
  Vector2 UploadCoverage(GLuint& id, const uint8_t* pixels, int width, int height);
  // Glyph atlas page, uploaded again when glyphs were added.
  const GpuAtlas& AtlasGpu(int page);
  void Forget(const Mesh* m);
  void Forget(const Texture* t);

  // Streams v into the dynamic buffer and draws it as triangles.
  void DrawDynamic(const std::vector<SurfaceVertex>& v);
  // A buffer of surface vertices that stays until it is rebuilt (texts, particles).
  struct Cached {
    GLuint vao = 0, vbo = 0;
    GLsizei count = 0;
  };
  void Upload(Cached& c, const std::vector<SurfaceVertex>& v);
  void Delete(Cached& c);
  // Model matrices for the instanced draws of this pass, streamed once; Bind points the mesh's
  // instance attributes at the matrices from first on.
  void UploadInstances(const std::vector<Matrix4>& m);
  void BindInstances(const GpuMesh& g, size_t first);
  // The model matrix as constant attributes, for draws without instance data.
  static void SetModel(const Matrix4& m);
  // The triangle over the whole screen.
  void DrawFullscreen();
  // The whole screen as two triangles, the shape the software rasteriser copies pictures with fastest.
  void DrawScreenQuad();

  GLuint white() const { return white_; }
  GLuint flatNormal() const { return flatNormal_; }

 private:
  struct GpuTexture {
    GLuint id = 0;
    uint64_t version = 0;
  };
  void Filter(const Texture* t);
  GLuint emptyVao_ = 0, dynVao_ = 0, dynVbo_ = 0, white_ = 0, flatNormal_ = 0, instanceVbo_ = 0;
  float anisotropy_ = 1, maxAnisotropy_ = 1;
  bool blendMips_ = false;
  std::unordered_map<const Mesh*, GpuMesh> meshes_;
  std::unordered_map<const Texture*, GpuTexture> textures_;
  std::vector<GpuAtlas> atlases_;
};

}  // namespace engine::render_backend
