#pragma once
// What the GL renderer keeps on the GPU: shader programs, frame buffers, and the copies of meshes,
// textures and glyph atlases, uploaded again when their version changes.
#include <epoxy/gl.h>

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

// Builds p from the two sources; false with the compiler's log in error.
bool LinkProgram(Program& p, const char* vertex, const char* fragment, std::string& error);

// A colour texture with a depth buffer to draw into.
struct Target {
  GLuint fbo = 0, color = 0, depth = 0;
  int width = 0, height = 0;
  void Release();
  bool Ensure(int w, int h);
};

struct SurfaceVertex {
  float pos[3];
  float normal[3];
  float uv[2];
  float color[4];
};

inline SurfaceVertex MakeVertex(const Vector3& p, const Vector3& n, float u, float v, const Color& c) {
  return SurfaceVertex{{p.x, p.y, p.z}, {n.x, n.y, n.z}, {u, v}, {c.r, c.g, c.b, c.a}};
}

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ebo = 0;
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
  // The GPU copy of t, bound to the active unit; the white texture for none or a broken one.
  GLuint TextureGpu(const Texture* t);
  // Glyph atlas page, uploaded again when glyphs were added.
  const GpuAtlas& AtlasGpu(int page);
  void Forget(const Mesh* m);
  void Forget(const Texture* t);

  // Streams v into the dynamic buffer and draws it as triangles.
  void DrawDynamic(const std::vector<SurfaceVertex>& v);
  // The triangle over the whole screen.
  void DrawFullscreen();

  GLuint white() const { return white_; }

 private:
  struct GpuTexture {
    GLuint id = 0;
    uint64_t version = 0;
  };
  GLuint emptyVao_ = 0, dynVao_ = 0, dynVbo_ = 0, white_ = 0;
  std::unordered_map<const Mesh*, GpuMesh> meshes_;
  std::unordered_map<const Texture*, GpuTexture> textures_;
  std::vector<GpuAtlas> atlases_;
};

}  // namespace engine::render_backend
