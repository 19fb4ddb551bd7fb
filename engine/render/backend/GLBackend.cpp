// The OpenGL 3.3 core renderer: the scene pass draws into its own picture, which Present scales into the
// window under the canvas; a screenshot composes the last frame again into a buffer it can read.
#include <epoxy/gl.h>

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/render/CanvasCommands.h"
#include "engine/render/backend/GLCanvas.h"
#include "engine/render/backend/GLPassTimer.h"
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
  void RenderScene() override { scene_.Render(width_, height_); }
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
  Target final_;  // the window's picture again, made only for screenshots: like the window, no depth
  int width_ = 1, height_ = 1;
  bool windowOpen_ = false;
  bool drawn_ = false;
};

bool GLBackend::Init(int w, int h, std::string& error) {
  if (!OpenWindow(w, h, error)) return false;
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
  CloseWindow();
}

void GLBackend::UpdateSize() {
  int w = 0, h = 0;
  WindowDrawableSize(w, h);
  width_ = std::max(1, w);
  height_ = std::max(1, h);
  Canvas::SetScreenSize(width_, height_);
}

void GLBackend::BeginFrame() {
  PollWindow();
  UpdateSize();
}

// Straight into the window: one full-size copy a frame. A screenshot composes the same picture again.
void GLBackend::Present() {
  GLPassTimer& timer = GLPassTimer::Get();
  timer.Start();
  scene_.Compose(0, width_, height_);
  timer.Mark(GLPassTimer::kCompose);
  canvas_.Draw(res_, 0, width_, height_);
  timer.Mark(GLPassTimer::kCanvas);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  SwapWindow();
  timer.Mark(GLPassTimer::kSwap);
  timer.EndFrame(scene_.stats());
  drawn_ = true;
}

bool GLBackend::ReadPixels(std::vector<uint8_t>& rgba, int& w, int& h, std::string& error) {
  if (!drawn_) {
    error = "no frame has been drawn";
    return false;
  }
  if (!final_.Ensure(width_, height_, false)) {
    error = "the GL renderer cannot make its frame buffer";
    return false;
  }
  scene_.Compose(final_.fbo, width_, height_);
  canvas_.Draw(res_, final_.fbo, width_, height_);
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
