#include "engine/render/CanvasCommands.h"
#include "engine/render/backend/RenderBackend.h"

namespace engine::render_backend {

namespace {
// Headless runs: nothing is drawn; the canvas calls stay recorded for the frame so tests can count them.
class NullBackend final : public Backend {
 public:
  NullBackend(int w, int h) : width_(w), height_(h) {}
  bool IsNull() const override { return true; }
  void BeginFrame() override { Canvas::SetScreenSize(width_, height_); }
  bool ReadPixels(std::vector<uint8_t>&, int&, int&, std::string& error) override {
    error = "there is no picture in a headless run (start with a window to take screenshots)";
    return false;
  }

 private:
  int width_, height_;
};
}  // namespace

std::unique_ptr<Backend> CreateNull(int w, int h) {
  Canvas::SetScreenSize(w, h);
  return std::make_unique<NullBackend>(w, h);
}

}  // namespace engine::render_backend
