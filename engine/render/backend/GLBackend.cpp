// The OpenGL 3.3 core renderer: forward lighting, fog and the procedural sky for every enabled camera,
// an optional colour-grade pass, then the canvas. Frames are drawn into an offscreen target that is
// copied to the window at Present, so the last frame can be read back for screenshots at any time.
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <map>
#include <unordered_map>

#include "engine/core/Asset.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/CanvasCommands.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PostProcessing.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture.h"
#include "engine/render/backend/GLShaders.h"
#include "engine/render/backend/RenderBackend.h"
#include "engine/render/backend/SdlWindow.h"
#include "engine/text/Text.h"

namespace engine::render_backend {

namespace {

constexpr int kMaxLights = 8;

struct Program {
  GLuint id = 0;
  uint64_t stamp = 0;  // the camera set-up whose uniforms it holds
  std::unordered_map<std::string, GLint> locations;
  GLint operator()(const char* name) {
    auto it = locations.find(name);
    if (it != locations.end()) return it->second;
    const GLint l = glGetUniformLocation(id, name);
    locations.emplace(name, l);
    return l;
  }
};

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
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {0};
    glGetProgramInfoLog(p.id, sizeof(log) - 1, nullptr, log);
    error = std::string("shader program does not link: ") + log;
    return false;
  }
  return true;
}

// A colour texture with a depth buffer to draw into.
struct Target {
  GLuint fbo = 0, color = 0, depth = 0;
  int width = 0, height = 0;

  void Release() {
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (color) glDeleteTextures(1, &color);
    if (depth) glDeleteRenderbuffers(1, &depth);
    fbo = color = depth = 0;
    width = height = 0;
  }
  bool Ensure(int w, int h) {
    if (fbo && w == width && h == height) return true;
    Release();
    width = w;
    height = h;
    glGenTextures(1, &color);
    glBindTexture(GL_TEXTURE_2D, color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return ok;
  }
};

struct SurfaceVertex {
  float pos[3];
  float normal[3];
  float uv[2];
  float color[4];
};

struct CanvasVertex {
  float pos[2];
  float uv[2];
  float color[4];
};

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ebo = 0;
  uint64_t version = 0;
};

struct GpuTexture {
  GLuint id = 0;
  uint64_t version = 0;
};

struct GpuAtlas {
  GLuint id = 0;
  uint64_t version = 0;
  int width = 0, height = 0;
};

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

SurfaceVertex MakeVertex(const Vector3& p, const Vector3& n, float u, float v, const Color& c) {
  return SurfaceVertex{{p.x, p.y, p.z}, {n.x, n.y, n.z}, {u, v}, {c.r, c.g, c.b, c.a}};
}

// Frustum planes (a x + b y + c z + d >= 0 inside) from a view-projection matrix.
struct Frustum {
  Vector4 planes[6];
  explicit Frustum(const Matrix4& m) {
    const glm::mat4 t = glm::transpose(m);
    planes[0] = t[3] + t[0];
    planes[1] = t[3] - t[0];
    planes[2] = t[3] + t[1];
    planes[3] = t[3] - t[1];
    planes[4] = t[3] + t[2];
    planes[5] = t[3] - t[2];
  }
  bool Sees(const Bounds& b) const {
    for (const Vector4& p : planes) {
      const Vector3 n(p);
      const float r = glm::dot(b.extents, glm::abs(n));
      if (glm::dot(n, b.center) + p.w + r < 0) return false;
    }
    return true;
  }
};

// Something blended, drawn back to front after the opaque pass and the sky.
struct Blended {
  float distance = 0;
  enum Kind { kMesh, kText, kParticles } kind = kMesh;
  MeshRenderer* renderer = nullptr;
  int submesh = 0;
  const Material* material = nullptr;
  TextMesh* text = nullptr;
  ParticleSystem* particles = nullptr;
};

class GLBackend final : public Backend {
 public:
  bool Init(int w, int h, std::string& error);
  ~GLBackend() override;

  bool IsNull() const override { return false; }
  void BeginFrame() override;
  void RenderScene() override;
  void Present() override;
  bool ReadPixels(std::vector<uint8_t>& rgba, int& w, int& h, std::string& error) override;
  void Forget(const Mesh* m) override;
  void Forget(const Texture* t) override;

 private:
  void UpdateSize();
  void DrawCamera(Camera* cam, bool clearAll);
  void SetFrameUniforms(Camera* cam, const Matrix4& viewProj);
  // The surface program for lit or unlit drawing with this camera's lights, in use and up to date.
  Program& UseSurface(bool lit);
  Program& ApplyMaterial(const Material* m);
  void DrawSubmesh(MeshRenderer* r, const Mesh* mesh, int submesh, const Material* m);
  void DrawText(TextMesh* t);
  void DrawParticles(ParticleSystem* p, Camera* cam);
  void DrawSky(const Matrix4& view, const Matrix4& proj);
  void PostProcess(const PostProcessing& pp);
  void DrawCanvas();
  void DrawDynamic(const std::vector<SurfaceVertex>& v);
  GpuMesh& MeshGpu(const Mesh* m);
  GLuint TextureGpu(const Texture* t);
  const GpuAtlas& AtlasGpu(int page);

  Program sky_, post_, canvas_;
  std::map<int, Program> surfaces_;  // by light set-up
  GLuint currentProgram_ = 0;
  // What every surface program needs from the camera being drawn.
  struct Frame {
    Matrix4 viewProj{1};
    Vector3 cameraPos{0};
    int dir = 0, point = 0, spot = 0;
    Vector4 pos[kMaxLights], dir4[kMaxLights], col[kMaxLights], par[kMaxLights];
    uint64_t stamp = 0;
  } frame_;
  GLuint emptyVao_ = 0;
  GLuint dynVao_ = 0, dynVbo_ = 0;
  GLuint canvasVao_ = 0, canvasVbo_ = 0;
  GLuint white_ = 0;
  Target scene_, final_;
  int width_ = 0, height_ = 0;
  std::unordered_map<const Mesh*, GpuMesh> meshes_;
  std::unordered_map<const Texture*, GpuTexture> textures_;
  std::vector<GpuAtlas> atlases_;
  std::shared_ptr<Material> defaultMaterial_;
  std::shared_ptr<Material> particleMaterial_;
  struct Opaque {
    float distance;
    MeshRenderer* renderer;
    int submesh;
    const Material* material;
  };
  std::vector<Opaque> opaque_;
  std::vector<Blended> blended_;
  std::vector<SurfaceVertex> scratch_;
  std::vector<CanvasVertex> canvasScratch_;
  bool windowOpen_ = false;
};

bool GLBackend::Init(int w, int h, std::string& error) {
  if (!OpenWindow(w, h, error)) return false;
  windowOpen_ = true;
  if (epoxy_gl_version() < 33) {
    error = "OpenGL 3.3 is not available (found " + std::to_string(epoxy_gl_version() / 10) + "." +
            std::to_string(epoxy_gl_version() % 10) + "); run with --headless to play without a window";
    return false;
  }
  // The unlit and the one-sun programs now, so a broken shader shows at start-up.
  frame_ = Frame{};
  UseSurface(false);
  frame_.dir = 1;
  UseSurface(true);
  frame_.dir = 0;
  for (const auto& [key, prog] : surfaces_)
    if (!prog.id) {
      error = "the surface shader does not build";
      return false;
    }
  if (!LinkProgram(sky_, kSkyVertex, kSkyFragment, error) ||
      !LinkProgram(post_, kFullscreenVertex, kPostFragment, error) ||
      !LinkProgram(canvas_, kCanvasVertex, kCanvasFragment, error))
    return false;
  glGenVertexArrays(1, &emptyVao_);
  glGenVertexArrays(1, &dynVao_);
  glGenBuffers(1, &dynVbo_);
  glBindVertexArray(dynVao_);
  glBindBuffer(GL_ARRAY_BUFFER, dynVbo_);
  SurfaceLayout();
  glGenVertexArrays(1, &canvasVao_);
  glGenBuffers(1, &canvasVbo_);
  glBindVertexArray(canvasVao_);
  glBindBuffer(GL_ARRAY_BUFFER, canvasVbo_);
  const GLsizei cs = sizeof(CanvasVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, cs, reinterpret_cast<void*>(offsetof(CanvasVertex, pos)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, cs, reinterpret_cast<void*>(offsetof(CanvasVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, cs, reinterpret_cast<void*>(offsetof(CanvasVertex, color)));
  glBindVertexArray(0);

  const uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  defaultMaterial_ = std::make_shared<Material>("Standard");
  std::string ignored;
  particleMaterial_ =
      std::dynamic_pointer_cast<Material>(Assets::Load(Material::kAssetKind, "Particle", ignored));
  if (!particleMaterial_) particleMaterial_ = std::make_shared<Material>("Particle");

  glUseProgram(post_.id);
  glUniform1i(post_("uScene"), 0);
  glUseProgram(canvas_.id);
  glUniform1i(canvas_("uTex"), 0);
  glUseProgram(0);
  currentProgram_ = 0;
  UpdateSize();
  if (glGetError() != GL_NO_ERROR) Debug::LogWarning("the GL renderer started with a GL error pending");
  return true;
}

GLBackend::~GLBackend() {
  if (!windowOpen_) return;
  for (auto& [m, g] : meshes_) {
    glDeleteVertexArrays(1, &g.vao);
    glDeleteBuffers(1, &g.vbo);
    glDeleteBuffers(1, &g.ebo);
  }
  for (auto& [t, g] : textures_) glDeleteTextures(1, &g.id);
  for (auto& a : atlases_)
    if (a.id) glDeleteTextures(1, &a.id);
  scene_.Release();
  final_.Release();
  GLuint vaos[] = {emptyVao_, dynVao_, canvasVao_};
  glDeleteVertexArrays(3, vaos);
  GLuint bufs[] = {dynVbo_, canvasVbo_};
  glDeleteBuffers(2, bufs);
  glDeleteTextures(1, &white_);
  for (Program* p : {&sky_, &post_, &canvas_})
    if (p->id) glDeleteProgram(p->id);
  for (auto& [key, p] : surfaces_)
    if (p.id) glDeleteProgram(p.id);
  CloseWindow();
}

void GLBackend::UpdateSize() {
  int w = 0, h = 0;
  WindowDrawableSize(w, h);
  width_ = std::max(1, w);
  height_ = std::max(1, h);
  Canvas::SetScreenSize(width_, height_);
  if (!final_.Ensure(width_, height_)) Debug::LogError("the GL renderer cannot make its frame buffer");
}

void GLBackend::BeginFrame() {
  PollWindow();
  UpdateSize();
}

GpuMesh& GLBackend::MeshGpu(const Mesh* m) {
  GpuMesh& g = meshes_[m];
  if (!g.vao) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ebo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    SurfaceLayout();
  }
  if (g.version != m->version()) {
    g.version = m->version();
    std::vector<SurfaceVertex> v(m->vertices.size());
    for (size_t i = 0; i < v.size(); ++i) {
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
  }
  return g;
}

GLuint GLBackend::TextureGpu(const Texture* t) {
  if (!t || t->width <= 0 || t->height <= 0 ||
      t->pixels.size() < static_cast<size_t>(t->width) * static_cast<size_t>(t->height) * 4)
    return white_;
  GpuTexture& g = textures_[t];
  if (!g.id) glGenTextures(1, &g.id);
  glBindTexture(GL_TEXTURE_2D, g.id);
  if (g.version != t->version()) {
    g.version = t->version();
    // GL's first row is the bottom one, so v = 0 is the bottom of the picture.
    const size_t row = static_cast<size_t>(t->width) * 4;
    std::vector<uint8_t> flipped(t->pixels.size());
    for (int y = 0; y < t->height; ++y)
      std::copy_n(&t->pixels[static_cast<size_t>(y) * row], row,
                  &flipped[static_cast<size_t>(t->height - 1 - y) * row]);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width, t->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 flipped.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    const bool point = t->filterMode == FilterMode::Point;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    point ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
    const GLint wrap = t->wrapMode == TextureWrapMode::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  }
  return g.id;
}

const GpuAtlas& GLBackend::AtlasGpu(int page) {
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
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  return a;
}

void GLBackend::Forget(const Mesh* m) {
  auto it = meshes_.find(m);
  if (it == meshes_.end()) return;
  glDeleteVertexArrays(1, &it->second.vao);
  glDeleteBuffers(1, &it->second.vbo);
  glDeleteBuffers(1, &it->second.ebo);
  meshes_.erase(it);
}

void GLBackend::Forget(const Texture* t) {
  auto it = textures_.find(t);
  if (it == textures_.end()) return;
  glDeleteTextures(1, &it->second.id);
  textures_.erase(it);
}

void GLBackend::SetFrameUniforms(Camera* cam, const Matrix4& viewProj) {
  Frame& f = frame_;
  f.viewProj = viewProj;
  f.cameraPos = cam->transform()->position();
  ++f.stamp;
  // Directional lights first, then the point and spot lights that reach nearest to the camera.
  std::vector<Light*> lights;
  for (Light* l : RenderWorld::Lights().items)
    if (l->isActiveAndEnabled() && l->intensity > 0) lights.push_back(l);
  auto reach = [&](const Light* l) {
    if (l->type == LightType::Directional) return -1e30f;
    return Math::Distance(l->transform()->position(), f.cameraPos) - l->range;
  };
  std::stable_sort(lights.begin(), lights.end(),
                   [&](const Light* x, const Light* y) { return reach(x) < reach(y); });
  if (lights.size() > static_cast<size_t>(kMaxLights)) lights.resize(kMaxLights);
  // The shader wants them grouped by kind.
  std::stable_partition(lights.begin(), lights.end(),
                        [](const Light* l) { return l->type != LightType::Spot; });
  f.dir = f.point = f.spot = 0;
  int n = 0;
  for (const Light* l : lights) {
    const Transform* t = l->transform();
    f.pos[n] = Vector4(t->position(), 1);
    f.dir4[n] = Vector4(glm::normalize(t->forward()), 0);
    f.col[n] = Vector4(l->color.r * l->intensity, l->color.g * l->intensity, l->color.b * l->intensity, 1);
    const float half = glm::radians(std::clamp(l->spotAngle, 1.f, 179.f) * 0.5f);
    f.par[n] = Vector4(std::max(l->range, 1e-3f), std::cos(half), std::cos(half * 0.8f), 0);
    (l->type == LightType::Directional ? f.dir : l->type == LightType::Point ? f.point : f.spot) += 1;
    ++n;
  }
}

Program& GLBackend::UseSurface(bool lit) {
  const Frame& f = frame_;
  const int key = lit ? (1 << 12) | (f.dir << 8) | (f.point << 4) | f.spot : 0;
  auto it = surfaces_.find(key);
  if (it == surfaces_.end()) {
    Program& made = surfaces_[key];
    const std::string defines = "#version 330 core\n#define LIT " + std::to_string(lit ? 1 : 0) +
                                "\n#define DIR_LIGHTS " + std::to_string(lit ? f.dir : 0) +
                                "\n#define POINT_LIGHTS " + std::to_string(lit ? f.point : 0) +
                                "\n#define SPOT_LIGHTS " + std::to_string(lit ? f.spot : 0) + "\n";
    const std::string fragment = defines + kSurfaceFragment;
    std::string error;
    if (!LinkProgram(made, kSurfaceVertex, fragment.c_str(), error)) {
      Debug::LogError("GL renderer: " + error);
      if (made.id) glDeleteProgram(made.id);
      made.id = 0;
    } else {
      glUseProgram(made.id);
      glUniform1i(made("uTex"), 0);
      currentProgram_ = made.id;
    }
    it = surfaces_.find(key);
  }
  Program& p = it->second;
  if (!p.id && key != 0) return UseSurface(false);  // a light set-up that would not build draws unlit
  if (currentProgram_ != p.id) {
    glUseProgram(p.id);
    currentProgram_ = p.id;
  }
  if (p.stamp != f.stamp) {
    p.stamp = f.stamp;
    glUniformMatrix4fv(p("uViewProj"), 1, GL_FALSE, glm::value_ptr(f.viewProj));
    glUniform1i(p("uFogMode"), RenderSettings::fog ? static_cast<int>(RenderSettings::fogMode) + 1 : 0);
    const Color& fc = RenderSettings::fogColor;
    glUniform3f(p("uFogColor"), fc.r, fc.g, fc.b);
    glUniform3f(p("uFogParams"), RenderSettings::fogStartDistance, RenderSettings::fogEndDistance,
                RenderSettings::fogDensity);
    if (lit) {
      const Color& a = RenderSettings::ambientLight;
      const float ai = RenderSettings::ambientIntensity;
      glUniform3f(p("uAmbient"), a.r * ai, a.g * ai, a.b * ai);
      const int n = f.dir + f.point + f.spot;
      if (n > 0) {
        glUniform4fv(p("uLightPos[0]"), n, glm::value_ptr(f.pos[0]));
        glUniform4fv(p("uLightDir[0]"), n, glm::value_ptr(f.dir4[0]));
        glUniform4fv(p("uLightColor[0]"), n, glm::value_ptr(f.col[0]));
        glUniform4fv(p("uLightParams[0]"), n, glm::value_ptr(f.par[0]));
      }
    }
  }
  return p;
}

Program& GLBackend::ApplyMaterial(const Material* m) {
  if (!m) m = defaultMaterial_.get();
  Program& p = UseSurface(m->IsLit());
  const Color c = m->IsSky() ? Color(1, 1, 1, 1) : m->color();
  glUniform4f(p("uColor"), c.r, c.g, c.b, c.a);
  const Color e = m->GetColor("_EmissionColor");
  glUniform3f(p("uEmission"), e.r, e.g, e.b);
  glUniform1i(p("uAlphaFromRed"), 0);
  glActiveTexture(GL_TEXTURE0);
  const auto tex = m->mainTexture();
  glBindTexture(GL_TEXTURE_2D, TextureGpu(tex.get()));
  return p;
}

void GLBackend::DrawSubmesh(MeshRenderer* r, const Mesh* mesh, int submesh, const Material* m) {
  const GpuMesh& g = MeshGpu(mesh);
  const Matrix4& model = r->transform()->localToWorldMatrix();
  const glm::mat3 normal = glm::inverseTranspose(glm::mat3(model));
  Program& p = ApplyMaterial(m);
  glUniformMatrix4fv(p("uModel"), 1, GL_FALSE, glm::value_ptr(model));
  glUniformMatrix3fv(p("uNormalMat"), 1, GL_FALSE, glm::value_ptr(normal));
  glBindVertexArray(g.vao);
  const SubMesh& sm = mesh->subMeshes[static_cast<size_t>(submesh)];
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(sm.indexCount), GL_UNSIGNED_INT,
                 reinterpret_cast<void*>(static_cast<uintptr_t>(sm.indexStart) * sizeof(uint32_t)));
}

void GLBackend::DrawDynamic(const std::vector<SurfaceVertex>& v) {
  if (v.empty()) return;
  glBindVertexArray(dynVao_);
  glBindBuffer(GL_ARRAY_BUFFER, dynVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(SurfaceVertex)), v.data(),
               GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(v.size()));
}

void GLBackend::DrawText(TextMesh* t) {
  const TextMesh::Geometry geo = t->BuildGeometry();
  if (geo.glyphs.empty()) return;
  const GpuAtlas& atlas = AtlasGpu(geo.atlasPage);  // after the layout: it may have added glyphs
  const float vScale = atlas.height > 0 ? geo.atlasSize.y / static_cast<float>(atlas.height) : 1.f;
  scratch_.clear();
  const Vector3 n(0, 0, -1);
  const Color white(1, 1, 1, 1);
  for (const TextMesh::Glyph& g : geo.glyphs) {
    const float u0 = g.uv.x, u1 = g.uv.x + g.uv.width;
    const float v0 = g.uv.y * vScale, v1 = (g.uv.y + g.uv.height) * vScale;  // v0 is the glyph's top
    const SurfaceVertex bl = MakeVertex(g.corners[0], n, u0, v1, white),
                        tl = MakeVertex(g.corners[1], n, u0, v0, white),
                        tr = MakeVertex(g.corners[2], n, u1, v0, white),
                        br = MakeVertex(g.corners[3], n, u1, v1, white);
    scratch_.insert(scratch_.end(), {bl, tl, tr, bl, tr, br});
  }
  Program& p = UseSurface(false);
  const Matrix4& model = t->transform()->localToWorldMatrix();
  glUniformMatrix4fv(p("uModel"), 1, GL_FALSE, glm::value_ptr(model));
  const glm::mat3 normal = glm::inverseTranspose(glm::mat3(model));
  glUniformMatrix3fv(p("uNormalMat"), 1, GL_FALSE, glm::value_ptr(normal));
  glUniform4f(p("uColor"), t->color.r, t->color.g, t->color.b, t->color.a);
  glUniform3f(p("uEmission"), 0, 0, 0);
  glUniform1i(p("uAlphaFromRed"), 1);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, atlas.id);
  DrawDynamic(scratch_);
}

void GLBackend::DrawParticles(ParticleSystem* ps, Camera* cam) {
  if (ps->particles().empty()) return;
  const Transform* ct = cam->transform();
  const Vector3 right = ct->right(), up = ct->up(), fwd = ct->forward(), camPos = ct->position();
  struct Item {
    float depth;
    Vector3 pos;
    const ParticleSystem::Particle* p;
  };
  std::vector<Item> items;
  items.reserve(ps->particles().size());
  for (const auto& p : ps->particles()) {
    const Vector3 w = ps->WorldPosition(p);
    items.push_back({glm::dot(w - camPos, fwd), w, &p});
  }
  std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.depth > b.depth; });
  scratch_.clear();
  const Vector3 n = -fwd;
  for (const Item& it : items) {
    const float h = it.p->size * 0.5f;
    const Vector3 r = right * h, u = up * h;
    const Color& c = it.p->color;
    const SurfaceVertex bl = MakeVertex(it.pos - r - u, n, 0, 0, c),
                        tl = MakeVertex(it.pos - r + u, n, 0, 1, c),
                        tr = MakeVertex(it.pos + r + u, n, 1, 1, c),
                        br = MakeVertex(it.pos + r - u, n, 1, 0, c);
    scratch_.insert(scratch_.end(), {bl, tl, tr, bl, tr, br});
  }
  const Material* m = ps->material ? ps->material.get() : particleMaterial_.get();
  Program& p = ApplyMaterial(m);
  const Matrix4 identity(1);
  glUniformMatrix4fv(p("uModel"), 1, GL_FALSE, glm::value_ptr(identity));
  const glm::mat3 normal(1);
  glUniformMatrix3fv(p("uNormalMat"), 1, GL_FALSE, glm::value_ptr(normal));
  DrawDynamic(scratch_);
}

void GLBackend::DrawSky(const Matrix4& view, const Matrix4& proj) {
  const Material* m = RenderSettings::skybox.get();
  Program& p = sky_;
  glUseProgram(p.id);
  currentProgram_ = p.id;
  const Matrix4 rotationOnly = Matrix4(glm::mat3(view));
  const Matrix4 inv = glm::inverse(proj * rotationOnly);
  glUniformMatrix4fv(p("uInvViewProj"), 1, GL_FALSE, glm::value_ptr(inv));
  const Color tint = m->GetColor("_SkyTint"), ground = m->GetColor("_GroundColor");
  glUniform4f(p("uTint"), tint.r, tint.g, tint.b, tint.a);
  glUniform4f(p("uGround"), ground.r, ground.g, ground.b, ground.a);
  glUniform1f(p("uExposure"), m->GetFloat("_Exposure"));
  glUniform1i(p("uMode"), m->GetInt("SkyMode"));
  glUniform1f(p("uSunSize"), m->GetFloat("_SunSize"));
  // The sun is the brightest enabled directional light.
  const Light* sun = nullptr;
  for (const Light* l : RenderWorld::Lights().items)
    if (l->type == LightType::Directional && l->isActiveAndEnabled() &&
        (!sun || l->intensity > sun->intensity))
      sun = l;
  const Vector3 toSun = sun ? -glm::normalize(sun->transform()->forward()) : Vector3(0, 1, 0);
  const float si = sun ? std::min(sun->intensity, 1.5f) : 0.f;
  glUniform3fv(p("uToSun"), 1, glm::value_ptr(toSun));
  if (sun)
    glUniform3f(p("uSunColor"), sun->color.r * si, sun->color.g * si, sun->color.b * si);
  else
    glUniform3f(p("uSunColor"), 0, 0, 0);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
}

void GLBackend::DrawCamera(Camera* cam, bool clearAll) {
  const Matrix4 view = cam->worldToCameraMatrix();
  const Matrix4 proj = cam->projectionMatrix();
  const Matrix4 viewProj = proj * view;
  const Vector3 camPos = cam->transform()->position();
  const Vector3 camFwd = cam->transform()->forward();

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);  // our triangles run clockwise seen from their front
  glDisable(GL_BLEND);

  const bool sky = cam->clearFlags == CameraClearFlags::Skybox && RenderSettings::skybox &&
                   RenderSettings::skybox->IsSky();
  switch (cam->clearFlags) {
    case CameraClearFlags::Skybox:
    case CameraClearFlags::SolidColor: {
      const Color& b = cam->backgroundColor;
      glClearColor(b.r, b.g, b.b, 1);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    }
    case CameraClearFlags::Depth:
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClearFlags::Nothing:
      if (clearAll) glClear(GL_DEPTH_BUFFER_BIT);
      break;
  }

  SetFrameUniforms(cam, viewProj);
  const Frustum frustum(viewProj);
  blended_.clear();

  // Opaque geometry, nearest first so hidden surfaces fail the depth test before they are shaded.
  opaque_.clear();
  for (MeshRenderer* r : RenderWorld::MeshRenderers().items) {
    if (!r->isActiveAndEnabled()) continue;
    const Mesh* mesh = r->mesh();
    if (!mesh || mesh->subMeshes.empty() || mesh->vertices.empty()) continue;
    const Bounds b = r->bounds();
    if (!frustum.Sees(b)) continue;
    const int slots = static_cast<int>(r->sharedMaterials.size());
    for (int s = 0; s < mesh->subMeshCount(); ++s) {
      const Material* m = slots > 0 ? r->DrawnMaterial(std::min(s, slots - 1)) : nullptr;
      if (m && m->IsTransparent()) {
        Blended e;
        e.kind = Blended::kMesh;
        e.distance = glm::dot(b.center - camPos, camFwd);
        e.renderer = r;
        e.submesh = s;
        e.material = m;
        blended_.push_back(e);
        continue;
      }
      opaque_.push_back({glm::dot(b.center - camPos, camFwd) - glm::length(b.extents), r, s, m});
    }
  }
  std::stable_sort(opaque_.begin(), opaque_.end(),
                   [](const Opaque& a, const Opaque& b) { return a.distance < b.distance; });
  for (const Opaque& o : opaque_) DrawSubmesh(o.renderer, o.renderer->mesh(), o.submesh, o.material);

  if (sky) DrawSky(view, proj);

  // Blended things, back to front.
  for (TextMesh* t : RenderWorld::TextMeshes().items) {
    if (!t->isActiveAndEnabled() || t->text.empty() || !t->Visible()) continue;
    Blended e;
    e.kind = Blended::kText;
    e.distance = glm::dot(t->transform()->position() - camPos, camFwd);
    e.text = t;
    blended_.push_back(e);
  }
  for (ParticleSystem* ps : RenderWorld::ParticleSystems().items) {
    if (!ps->isActiveAndEnabled() || ps->particles().empty()) continue;
    Blended e;
    e.kind = Blended::kParticles;
    e.distance = glm::dot(ps->transform()->position() - camPos, camFwd);
    e.particles = ps;
    blended_.push_back(e);
  }
  if (blended_.empty()) return;
  std::stable_sort(blended_.begin(), blended_.end(),
                   [](const Blended& a, const Blended& b) { return a.distance > b.distance; });
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  for (const Blended& e : blended_) {
    if (e.kind == Blended::kMesh) {
      glEnable(GL_CULL_FACE);
      DrawSubmesh(e.renderer, e.renderer->mesh(), e.submesh, e.material);
    } else {
      glDisable(GL_CULL_FACE);  // texts and particles show from both sides
      if (e.kind == Blended::kText)
        DrawText(e.text);
      else
        DrawParticles(e.particles, cam);
    }
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
}

void GLBackend::PostProcess(const PostProcessing& pp) {
  glBindFramebuffer(GL_FRAMEBUFFER, final_.fbo);
  glViewport(0, 0, width_, height_);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  Program& p = post_;
  glUseProgram(p.id);
  currentProgram_ = p.id;
  glUniform1f(p("uExposure"), pp.exposure);
  glUniform1f(p("uContrast"), pp.contrast);
  glUniform1f(p("uSaturation"), pp.saturation);
  glUniform4f(p("uTint"), pp.tint.r, pp.tint.g, pp.tint.b, pp.tint.a);
  glUniform1f(p("uVignette"), pp.vignette);
  glUniform4f(p("uVignetteColor"), pp.vignetteColor.r, pp.vignetteColor.g, pp.vignetteColor.b, 1);
  glUniform1f(p("uAspect"), static_cast<float>(width_) / static_cast<float>(height_));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, scene_.color);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
}

void GLBackend::RenderScene() {
  const std::vector<Camera*> cameras = Camera::allCameras();
  // The grade of the camera drawn last applies to the whole picture.
  const PostProcessing* pp = nullptr;
  if (!cameras.empty()) {
    const PostProcessing* c = cameras.back()->GetComponent<PostProcessing>();
    if (c && c->isActiveAndEnabled()) pp = c;
  }
  if (pp && !scene_.Ensure(width_, height_)) pp = nullptr;
  glBindFramebuffer(GL_FRAMEBUFFER, (pp ? scene_ : final_).fbo);
  glViewport(0, 0, width_, height_);
  if (cameras.empty()) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  for (size_t i = 0; i < cameras.size(); ++i) DrawCamera(cameras[i], i == 0);
  if (pp) PostProcess(*pp);
  glBindVertexArray(0);
  glUseProgram(0);
  currentProgram_ = 0;
}

void GLBackend::DrawCanvas() {
  const auto& commands = Canvas::Commands();
  if (commands.empty()) return;
  // Lay texts out first: that may add glyphs to the atlases, which are uploaded before drawing.
  std::vector<TextLayout> layouts(commands.size());
  for (size_t i = 0; i < commands.size(); ++i) {
    const Canvas::Command& c = commands[i];
    if (c.kind == Canvas::Command::kText && !c.text.empty())
      layouts[i] = Text::Layout(c.text, c.pixelSize, c.rect, c.anchor, c.wordWrap);
  }

  struct Batch {
    GLuint texture;
    int alphaFromRed;
    size_t first, count;
  };
  std::vector<Batch> batches;
  std::vector<CanvasVertex>& v = canvasScratch_;
  v.clear();
  auto begin = [&](GLuint tex, int alpha) {
    if (batches.empty() || batches.back().texture != tex || batches.back().alphaFromRed != alpha)
      batches.push_back({tex, alpha, v.size(), 0});
  };
  auto corner = [&](float x, float y, float u, float t, const Color& c) {
    v.push_back(CanvasVertex{{x, y}, {u, t}, {c.r, c.g, c.b, c.a}});
  };
  // Corners top left, top right, bottom right, bottom left with their uvs.
  auto quad = [&](const Rect& r, Vector2 tl, Vector2 tr, Vector2 br, Vector2 bl, const Color& c) {
    const float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
    corner(x0, y0, tl.x, tl.y, c);
    corner(x1, y0, tr.x, tr.y, c);
    corner(x1, y1, br.x, br.y, c);
    corner(x0, y0, tl.x, tl.y, c);
    corner(x1, y1, br.x, br.y, c);
    corner(x0, y1, bl.x, bl.y, c);
  };
  const float W = static_cast<float>(width_), H = static_cast<float>(height_);
  for (size_t i = 0; i < commands.size(); ++i) {
    const Canvas::Command& c = commands[i];
    switch (c.kind) {
      case Canvas::Command::kRect:
        begin(white_, 0);
        quad(c.rect, {0, 0}, {0, 0}, {0, 0}, {0, 0}, c.color);
        break;
      case Canvas::Command::kTexture: {
        if (!c.texture) break;
        begin(TextureGpu(c.texture), 0);
        const Rect& uv = c.uv;  // origin bottom left, like the texture
        quad(c.rect, {uv.x, uv.y + uv.height}, {uv.x + uv.width, uv.y + uv.height}, {uv.x + uv.width, uv.y},
             {uv.x, uv.y}, c.color);
        break;
      }
      case Canvas::Command::kText: {
        const TextLayout& l = layouts[i];
        if (l.quads.empty()) break;
        const GpuAtlas& a = AtlasGpu(l.atlasPage);
        const float vs = a.height > 0 ? l.atlasSize.y / static_cast<float>(a.height) : 1.f;
        begin(a.id, 1);
        for (const GlyphQuad& q : l.quads) {
          const float u0 = q.uv.x, u1 = q.uv.x + q.uv.width, v0 = q.uv.y * vs,
                      v1 = (q.uv.y + q.uv.height) * vs;
          quad(q.rect, {u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}, c.color);
        }
        break;
      }
      case Canvas::Command::kUnitQuads: {
        begin(white_, 0);
        const auto& uv = Canvas::UnitVertices();
        for (size_t k = c.firstVertex; k + 3 < c.firstVertex + c.vertexCount; k += 4) {
          const UnitVertex* q = &uv[k];
          const int order[6] = {0, 1, 2, 0, 2, 3};
          for (int o : order) corner(q[o].position.x * W, (1 - q[o].position.y) * H, 0, 0, q[o].color);
        }
        break;
      }
    }
    if (!batches.empty()) batches.back().count = v.size() - batches.back().first;
  }
  if (v.empty()) return;

  glBindFramebuffer(GL_FRAMEBUFFER, final_.fbo);
  glViewport(0, 0, width_, height_);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  Program& p = canvas_;
  glUseProgram(p.id);
  currentProgram_ = p.id;
  glUniform2f(p("uScreen"), W, H);
  glBindVertexArray(canvasVao_);
  glBindBuffer(GL_ARRAY_BUFFER, canvasVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(CanvasVertex)), v.data(),
               GL_STREAM_DRAW);
  glActiveTexture(GL_TEXTURE0);
  for (const Batch& b : batches) {
    if (b.count == 0) continue;
    glBindTexture(GL_TEXTURE_2D, b.texture);
    glUniform1i(p("uAlphaFromRed"), b.alphaFromRed);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
  }
  glDisable(GL_BLEND);
  glBindVertexArray(0);
  glUseProgram(0);
  currentProgram_ = 0;
}

void GLBackend::Present() {
  DrawCanvas();
  glBindFramebuffer(GL_READ_FRAMEBUFFER, final_.fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, final_.width, final_.height, 0, 0, final_.width, final_.height, GL_COLOR_BUFFER_BIT,
                    GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  SwapWindow();
}

bool GLBackend::ReadPixels(std::vector<uint8_t>& rgba, int& w, int& h, std::string& error) {
  if (!final_.fbo) {
    error = "no frame has been drawn";
    return false;
  }
  w = final_.width;
  h = final_.height;
  std::vector<uint8_t> raw(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, final_.fbo);
  glReadBuffer(GL_COLOR_ATTACHMENT0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  const size_t row = static_cast<size_t>(w) * 4;
  rgba.resize(raw.size());
  for (int y = 0; y < h; ++y)
    std::copy_n(&raw[static_cast<size_t>(h - 1 - y) * row], row, &rgba[static_cast<size_t>(y) * row]);
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;  // a picture, not a layer
  return true;
}

}  // namespace

std::unique_ptr<Backend> CreateGL(int w, int h, std::string& error) {
  auto b = std::make_unique<GLBackend>();
  if (!b->Init(w, h, error)) return nullptr;
  return b;
}

}  // namespace engine::render_backend
