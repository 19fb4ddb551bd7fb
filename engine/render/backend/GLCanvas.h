#pragma once
// The interface pass: this frame's canvas commands in screen pixels over the finished picture.
#include <vector>

#include "engine/render/backend/GLResources.h"

namespace engine::render_backend {

class GLCanvas {
 public:
  bool Init(std::string& error);
  void Release();
  // Draws into the frame buffer fbo of width x height pixels.
  void Draw(GLResources& res, GLuint fbo, int width, int height);

 private:
  struct Vertex {
    float pos[2];
    float uv[2];
    float color[4];
  };
  // What a run of triangles shows: plain colour (no texture to sample, the cheapest pixels), a glyph
  // atlas's coverage, or a picture.
  enum Kind { kSolid, kGlyph, kImage, kKinds };
  // A run of triangles of one kind and texture.
  struct Batch {
    Kind kind;
    GLuint texture;
    size_t first, count;
  };
  // The commands as triangles in scratch_, in runs by texture.
  void Build(GLResources& res, int width, int height);
  Program programs_[kKinds];
  std::vector<Batch> batches_;
  GLuint vao_ = 0, vbo_ = 0;
  std::vector<Vertex> scratch_;
};

}  // namespace engine::render_backend
