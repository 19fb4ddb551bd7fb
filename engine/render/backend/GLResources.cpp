/*
 * Owns the GL side of meshes, textures and glyph atlases, along with the shared buffers and
 * helpers the passes draw with. Meshes, textures and atlas pages are uploaded when first asked
 * for, and again when their version differs from the one last uploaded. The mesh and texture
 * caches are keyed by address, so Forget has to run before an asset is destroyed. Init comes
 * before any drawing and Release last, both with the GL context current. Most functions work on
 * whatever is bound and leave their own bindings behind.
 */
#include "engine/render/backend/GLResources.h"

#include <algorithm>

#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "engine/text/Text.h"

namespace engine::render_backend {

namespace {

// Returns 0 on failure, which GL never gives out as a shader name, with the driver's log in error.
GLuint CompileShader(GLenum type, const char* src, std::string& error) {
  const GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {0};
    glGetShaderInfoLog(s, sizeof(log) - 1, nullptr, log);
    error = std::string("shader does not compile: ") + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

// Writes into the bound vertex array and reads from the bound array buffer, so callers bind both
// first. Locations 0 to 3 are the surface's, 4 to 7 the model matrix, 8 and 9 the skin.
void SurfaceLayout() {
  const GLsizei stride = sizeof(SurfaceVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(SurfaceVertex, pos)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(SurfaceVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(SurfaceVertex, uv)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(SurfaceVertex, color)));
}

GLuint OnePixel(const uint8_t rgba[4]) {
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  // GL's default minifying filter wants mipmaps; with a single level the texture would be
  // incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  return id;
}

// A matrix attribute takes four locations, one a column. The divisor of 1 steps them once per
// instance instead of once per vertex. Where they read from is set later, by BindInstances.
void InstanceLayout() {
  for (GLuint i = 4; i < 8; ++i) {
    glEnableVertexAttribArray(i);
    glVertexAttribDivisor(i, 1);
  }
}

void DeleteMesh(GpuMesh& g) {
  glDeleteVertexArrays(1, &g.vao);
  glDeleteBuffers(1, &g.vbo);
  glDeleteBuffers(1, &g.ebo);
  if (g.skinVbo) glDeleteBuffers(1, &g.skinVbo);
}

}  // namespace

// Looks each name up once. A uniform the program lacks is remembered as -1, which glUniform calls
// ignore, so callers may set uniforms that some programs do not have.
GLint Program::operator()(const char* name) {
  auto it = locations.find(name);
  if (it != locations.end()) return it->second;
  const GLint l = glGetUniformLocation(id, name);
  locations.emplace(name, l);
  return l;
}

void Program::Release() {
  if (id) glDeleteProgram(id);
  id = 0;
  // Locations hold for one linked program only; kept, they would point a later program at the
  // wrong uniforms.
  locations.clear();
}

// Acts on the bound texture. A minFilter that uses mipmaps needs the smaller levels to exist.
void ClampLinear(GLint minFilter) {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// Expects p to hold no program, since its id is overwritten. After a failure p.id is 0 and error
// says which step failed.
bool LinkProgram(Program& p, const char* vs, const char* fs, std::string& error) {
  const GLuint v = CompileShader(GL_VERTEX_SHADER, vs, error);
  if (!v) return false;
  const GLuint f = CompileShader(GL_FRAGMENT_SHADER, fs, error);
  if (!f) {
    glDeleteShader(v);
    return false;
  }
  p.id = glCreateProgram();
  glAttachShader(p.id, v);
  glAttachShader(p.id, f);
  glLinkProgram(p.id);
  // Attached shaders are only marked here and go when the program does.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {0};
    glGetProgramInfoLog(p.id, sizeof(log) - 1, nullptr, log);
    error = std::string("shader program does not link: ") + log;
    p.Release();
    return false;
  }
  return true;
}

void Target::Release() {
  if (fbo) glDeleteFramebuffers(1, &fbo);
  if (color) glDeleteTextures(1, &color);
  if (depth) glDeleteRenderbuffers(1, &depth);
  fbo = color = depth = 0;
  width = height = 0;
}

// Keeps the target when size and depth already match, and then neither binds nor clears anything.
// Otherwise it is made anew, left bound and cleared to opaque black; the result tells whether the
// new frame buffer is complete.
bool Target::Ensure(int w, int h, bool withDepth) {
  if (fbo && w == width && h == height && (depth != 0) == withDepth) return true;
  Release();
  width = w;
  height = h;
  glGenTextures(1, &color);
  glBindTexture(GL_TEXTURE_2D, color);
  // The unsized format with blue-first pixels is what makes Mesa store it blue first (a sized GL_RGBA8
  // is stored red first whatever the pixels given); one level, so nothing asks for mipmaps.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  ClampLinear();
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
  if (withDepth) {
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
  }
  const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  // New storage has undefined contents until it is cleared.
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | (withDepth ? GL_DEPTH_BUFFER_BIT : 0));
  return ok;
}

void GLResources::Init() {
  // A core profile draws nothing without a vertex array bound, even when no attribute is read, so
  // the fullscreen draws use this empty one.
  glGenVertexArrays(1, &emptyVao_);
  glGenVertexArrays(1, &dynVao_);
  glGenBuffers(1, &dynVbo_);
  glBindVertexArray(dynVao_);
  glBindBuffer(GL_ARRAY_BUFFER, dynVbo_);
  SurfaceLayout();
  glBindVertexArray(0);

  // In the usual normal map encoding, 128 is about 0 and 255 is 1, so flat is a normal pointing
  // straight out of the surface.
  const uint8_t white[4] = {255, 255, 255, 255}, flat[4] = {128, 128, 255, 255};
  white_ = OnePixel(white);
  flatNormal_ = OnePixel(flat);
  glGenBuffers(1, &instanceVbo_);
  // Asking for this limit without support is a GL error, so maxAnisotropy_ then keeps its initial
  // value.
  if (epoxy_gl_version() >= 46 || epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") ||
      epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic"))
    glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &maxAnisotropy_);
}

void GLResources::SetFiltering(int level, bool blend) {
  // A level of 16 where the driver allows 8 becomes 8, and a level of 0 becomes 1, which means
  // off.
  const float a = std::clamp(static_cast<float>(level), 1.f, maxAnisotropy_);
  if (a == anisotropy_ && blend == blendMips_) return;
  anisotropy_ = a;
  blendMips_ = blend;
  // Filter reads each Texture through its key, so every key here must still be alive.
  for (auto& [t, g] : textures_)
    if (g.id) {
      glBindTexture(GL_TEXTURE_2D, g.id);
      Filter(t);
    }
}

// Acts on the bound texture. Point textures take the nearest texel of one level and an anisotropy
// of 1, so that no texels are mixed; the others blend between levels only when blendMips_ is set.
void GLResources::Filter(const Texture* t) {
  const bool point = t->filterMode == FilterMode::Point;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                  point ? GL_NEAREST_MIPMAP_NEAREST
                  : blendMips_ ? GL_LINEAR_MIPMAP_LINEAR
                               : GL_LINEAR_MIPMAP_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
  if (maxAnisotropy_ > 1)
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, point ? 1.f : anisotropy_);
}

// Buffers made through Upload belong to whoever holds the Cached and are not freed here, nor are
// UploadCoverage's textures.
void GLResources::Release() {
  for (auto& [m, g] : meshes_) DeleteMesh(g);
  meshes_.clear();
  for (auto& [t, g] : textures_) glDeleteTextures(1, &g.id);
  textures_.clear();
  for (auto& a : atlases_)
    if (a.id) glDeleteTextures(1, &a.id);
  atlases_.clear();
  GLuint vaos[] = {emptyVao_, dynVao_};
  glDeleteVertexArrays(2, vaos);
  glDeleteBuffers(1, &dynVbo_);
  glDeleteBuffers(1, &instanceVbo_);
  GLuint textures[] = {white_, flatNormal_};
  glDeleteTextures(2, textures);
  emptyVao_ = dynVao_ = dynVbo_ = white_ = flatNormal_ = instanceVbo_ = 0;
}

GpuMesh& GLResources::MeshGpu(const Mesh* m) {
  GpuMesh& g = meshes_[m];
  if (!g.vao) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ebo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    // The element buffer binding is part of the vertex array, so binding g.vao again below also
    // brings back g.ebo for the index upload.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    SurfaceLayout();
    InstanceLayout();
  }
  // Changes to a mesh's arrays reach the GPU only once its version differs.
  if (g.version != m->version()) {
    g.version = m->version();
    std::vector<SurfaceVertex> v(m->vertices.size());
    for (size_t i = 0; i < v.size(); ++i) {
      // Arrays shorter than the vertices are filled up: normals point up, uvs are zero and colours
      // white. With 4 vertices and 2 normals, the last two get (0, 1, 0).
      const Vector3 n = i < m->normals.size() ? m->normals[i] : Vector3(0, 1, 0);
      const Vector2 t = i < m->uv.size() ? m->uv[i] : Vector2(0);
      const Color c = i < m->colors.size() ? m->colors[i] : Color(1, 1, 1, 1);
      v[i] = MakeVertex(m->vertices[i], n, t.x, t.y, c);
    }
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(SurfaceVertex)), v.data(),
                 GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m->indices.size() * sizeof(uint32_t)),
                 m->indices.data(), GL_STATIC_DRAW);
    if (m->skinned() && m->joints.size() == m->vertices.size()) {
      // Joints then weights, four floats each a vertex.
      std::vector<Vector4> skin(m->joints);
      // One buffer holds all joints and then all weights: for 100 vertices the weights start at
      // byte 1600. The stride of 0 below means tightly packed.
      skin.insert(skin.end(), m->weights.begin(), m->weights.end());
      if (!g.skinVbo) glGenBuffers(1, &g.skinVbo);
      glBindBuffer(GL_ARRAY_BUFFER, g.skinVbo);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(skin.size() * sizeof(Vector4)), skin.data(),
                   GL_STATIC_DRAW);
      glEnableVertexAttribArray(8);
      glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, 0, nullptr);
      glEnableVertexAttribArray(9);
      glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, 0,
                            reinterpret_cast<void*>(m->joints.size() * sizeof(Vector4)));
    }
  }
  return g;
}

// Binds the texture on the active unit and returns its id. A null texture, an empty size or too
// few bytes (64 x 64 needs 16384) gives the fallback, or white when there is none.
GLuint GLResources::TextureGpu(const Texture* t, GLuint fallback) {
  if (!t || t->width <= 0 || t->height <= 0 ||
      t->pixels.size() < static_cast<size_t>(t->width) * static_cast<size_t>(t->height) * 4) {
    const GLuint id = fallback ? fallback : white_;
    glBindTexture(GL_TEXTURE_2D, id);
    return id;
  }
  GpuTexture& g = textures_[t];
  GLuint& id = g.id;
  if (!id) glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  // Filter and wrap modes are set along with the pixels, so a changed wrap mode shows only after
  // the version changes too.
  if (g.version != t->version()) {
    g.version = t->version();
    // GL's first row is the bottom one, so v = 0 is the bottom of the picture.
    const size_t row = static_cast<size_t>(t->width) * 4;
    // With four rows, row 0 goes to row 3 and row 1 to row 2.
    std::vector<uint8_t> flipped(t->pixels.size());
    for (int y = 0; y < t->height; ++y)
      std::copy_n(&t->pixels[static_cast<size_t>(y) * row], row,
                  &flipped[static_cast<size_t>(t->height - 1 - y) * row]);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width, t->height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, flipped.data());
    // Filter picks minifying filters that read mipmaps, so the levels must be made on each upload.
    glGenerateMipmap(GL_TEXTURE_2D);
    Filter(t);
    const GLint wrap = t->wrapMode == TextureWrapMode::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  }
  return id;
}

// Pads the picture with zero coverage to powers of two, so mipmap levels halve evenly, and returns
// the part of the uv range it fills. A 300 x 100 picture goes into 512 x 128 and gives about
// (0.586, 0.781). Rows are not flipped: the first is at v = 0. The id belongs to the caller, and
// SetFiltering does not reach it.
Vector2 GLResources::UploadCoverage(GLuint& id, const uint8_t* pixels, int width, int height) {
  int side[2] = {1, 1};
  while (side[0] < width) side[0] *= 2;
  while (side[1] < height) side[1] *= 2;
  std::vector<uint8_t> padded(static_cast<size_t>(side[0]) * static_cast<size_t>(side[1]), 0);
  for (int y = 0; y < height; ++y)
    std::copy_n(pixels + static_cast<size_t>(y) * static_cast<size_t>(width), width,
                &padded[static_cast<size_t>(y) * static_cast<size_t>(side[0])]);
  if (!id) glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  // By default GL expects rows to start at multiples of four bytes; one-byte texels need not fill
  // that, and a 5 wide row would be read as 8.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, side[0], side[1], 0, GL_RED, GL_UNSIGNED_BYTE, padded.data());
  glGenerateMipmap(GL_TEXTURE_2D);
  ClampLinear(GL_LINEAR_MIPMAP_LINEAR);
  if (maxAnisotropy_ > 1) glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, std::min(maxAnisotropy_, 4.f));
  return {static_cast<float>(width) / static_cast<float>(side[0]), static_cast<float>(height) / static_cast<float>(side[1])};
}

// Leaves the page bound and uploads it only when its version has changed. Use the returned
// reference before asking for another page, as growing the list may move the entries.
const GpuAtlas& GLResources::AtlasGpu(int page) {
  if (page < 0) page = 0;
  if (atlases_.size() <= static_cast<size_t>(page)) atlases_.resize(static_cast<size_t>(page) + 1);
  GpuAtlas& a = atlases_[static_cast<size_t>(page)];
  const Text::AtlasView view = Text::Atlas(page);
  if (!a.id) glGenTextures(1, &a.id);
  glBindTexture(GL_TEXTURE_2D, a.id);
  if (view.pixels && a.version != view.version) {
    a.version = view.version;
    a.width = view.width;
    a.height = view.height;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, view.width, view.height, 0, GL_RED, GL_UNSIGNED_BYTE, view.pixels);
    // A page holds one pixel size, drawn texel for pixel: no smaller levels to make or blend.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    ClampLinear();
  }
  return a;
}

// A mesh that was never uploaded is ignored.
void GLResources::Forget(const Mesh* m) {
  auto it = meshes_.find(m);
  if (it == meshes_.end()) return;
  DeleteMesh(it->second);
  meshes_.erase(it);
}

void GLResources::Forget(const Texture* t) {
  auto it = textures_.find(t);
  if (it == textures_.end()) return;
  glDeleteTextures(1, &it->second.id);
  textures_.erase(it);
}

// Replaces the buffer's contents on each call; draws already issued still use the old data.
// dynVao_ has no arrays at locations 4 to 7, so the model matrix comes from SetModel.
void GLResources::DrawDynamic(const std::vector<SurfaceVertex>& v) {
  if (v.empty()) return;
  glBindVertexArray(dynVao_);
  glBindBuffer(GL_ARRAY_BUFFER, dynVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(SurfaceVertex)), v.data(),
               GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(v.size()));
}

// The layout is recorded once; later uploads refill the same buffer, so the vertex array stays
// valid. An empty v leaves a count of 0.
void GLResources::Upload(Cached& c, const std::vector<SurfaceVertex>& v) {
  if (!c.vao) {
    glGenVertexArrays(1, &c.vao);
    glGenBuffers(1, &c.vbo);
    glBindVertexArray(c.vao);
    glBindBuffer(GL_ARRAY_BUFFER, c.vbo);
    SurfaceLayout();
  }
  glBindBuffer(GL_ARRAY_BUFFER, c.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(SurfaceVertex)), v.data(),
               GL_STATIC_DRAW);
  c.count = static_cast<GLsizei>(v.size());
}

void GLResources::Delete(Cached& c) {
  if (c.vao) glDeleteVertexArrays(1, &c.vao);
  if (c.vbo) glDeleteBuffers(1, &c.vbo);
  // Back to zero names, so the next Upload makes new ones.
  c = Cached{};
}

// Takes the matrices of many draws at once; BindInstances then picks where each draw starts.
void GLResources::UploadInstances(const std::vector<Matrix4>& m) {
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.size() * sizeof(Matrix4)), m.data(),
               GL_STREAM_DRAW);
}

// Points the matrix columns at instance first by byte offset, so the draw call needs no base
// instance. With 64 byte matrices, column 2 of instance 3 starts at 3 * 64 + 2 * 16 = 224. The
// offsets stay in the mesh's vertex array, so call this before each draw that starts elsewhere.
void GLResources::BindInstances(const GpuMesh& g, size_t first) {
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  for (GLuint i = 0; i < 4; ++i)
    glVertexAttribPointer(4 + i, 4, GL_FLOAT, GL_FALSE, sizeof(Matrix4),
                          reinterpret_cast<void*>(first * sizeof(Matrix4) + i * sizeof(Vector4)));
}

// Sets constant values for locations 4 to 7, used by vertex arrays that have no arrays enabled
// there, such as dynVao_ and those from Upload. They are context state and last until set again.
void GLResources::SetModel(const Matrix4& m) {
  for (GLuint i = 0; i < 4; ++i) glVertexAttrib4fv(4 + i, &m[static_cast<int>(i)][0]);
}

// One triangle with no vertex data: the bound program has to place the corners itself, from the
// vertex number.
void GLResources::DrawFullscreen() {
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
}

// The same with six vertices, for two triangles.
void GLResources::DrawScreenQuad() {
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 6);
}

}  // namespace engine::render_backend
