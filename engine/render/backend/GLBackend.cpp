// The OpenGL 3.3 core renderer: the scene pass and the canvas pass draw into an offscreen target that
// is copied to the window at Present, so the last frame can be read back for screenshots at any time.
#include <epoxy/gl.h>

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/render/CanvasCommands.h"
#include "engine/render/backend/GLCanvas.h"
#include "engine/render/backend/GLResources.h"
#include "engine/render/backend/GLScenePass.h"
#include "engine/render/backend/RenderBackend.h"
#include "engine/render/backend/SdlWindow.h"

namespace engine::render_backend {

namespace {

class GLBackend final : public Backend {
 public:
  bool Init(int w, int h, std::string& error);
  ~GLBackend() override;

  bool IsNull() const override { return false; }
  void BeginFrame() override;
  void RenderScene() override { scene_.Render(final_); }
  void Present() override;
  bool ReadPixels(std::vector<uint8_t>& rgba, int& w, int& h, std::string& error) override;
  void Forget(const Mesh* m) override { res_.Forget(m); }
  void Forget(const Texture* t) override { res_.Forget(t); }
  FrameStats Stats() const override { return scene_.stats(); }

 private:
  void UpdateSize();

  GLResources res_;
  GLScenePass scene_;
  GLCanvas canvas_;
  Target final_;
  bool windowOpen_ = false;
};

bool GLBackend::Init(int w, int h, std::string& error) {
  if (!sdl_window::Open(w, h, error)) return false;
  windowOpen_ = true;
  if (epoxy_gl_version() < 33) {
    error = "OpenGL 3.3 is not available (found " + std::to_string(epoxy_gl_version() / 10) + "." +
            std::to_string(epoxy_gl_version() % 10) + "); run with --headless to play without a window";
    return false;
  }
  res_.Init();
  if (!scene_.Init(res_, error) || !canvas_.Init(error)) return false;
  UpdateSize();
  if (glGetError() != GL_NO_ERROR) Debug::LogWarning("the GL renderer started with a GL error pending");
  return true;
}

GLBackend::~GLBackend() {
  if (!windowOpen_) return;
  scene_.Release();
  canvas_.Release();
  res_.Release();
  final_.Release();
  sdl_window::Close();
}

void GLBackend::UpdateSize() {
  int w = 0, h = 0;
  sdl_window::DrawableSize(w, h);
  w = std::max(1, w);
  h = std::max(1, h);
  Canvas::SetScreenSize(w, h);
  if (!final_.Ensure(w, h)) Debug::LogError("the GL renderer cannot make its frame buffer");
}

void GLBackend::BeginFrame() {
  sdl_window::Poll();
  UpdateSize();
}

void GLBackend::Present() {
  canvas_.Draw(res_, final_.fbo, final_.width, final_.height);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, final_.fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, final_.width, final_.height, 0, 0, final_.width, final_.height, GL_COLOR_BUFFER_BIT,
                    GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  sdl_window::Swap();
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
