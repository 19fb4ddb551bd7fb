#pragma once
// The two renderers behind engine/render: OpenGL in a window, and the null one for headless runs.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Mesh;
class Texture;
}  // namespace engine

namespace engine::render_backend {

// What the last frame cost, for tests and benchmarks.
struct FrameStats {
  int drawCalls = 0;       // of surfaces, shadows and the depth pass included
  int depthDraws = 0;      // of those, the camera's depth pass before its lit one
  int instances = 0;       // objects drawn by those calls
  int shadowMaps = 0;      // lights casting shadows in the picture
  int shadowTilesDrawn = 0;  // of their maps, those drawn again (the others had nothing move)
  int fogged = 0;          // objects wholly past the fog's end: plain fog colour, undrawn where that is
                           // what the camera clears to
  int programsBuilt = 0;   // surface programs linked since start-up (all of them at start-up)
  int textBuilds = 0;      // 3D texts whose quads were laid out again
  int particleBuilds = 0;  // particle systems whose quads were built again
};

class Backend {
 public:
  virtual ~Backend() = default;
  virtual bool IsNull() const = 0;
  virtual void BeginFrame() {}
  // The 3D picture of every enabled camera.
  virtual void RenderScene() {}
  // Draws this frame's canvas commands over the picture and shows it.
  virtual void Present() {}
  // The last finished picture (interface included), RGBA8, top row first.
  virtual bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height, std::string& error) = 0;
  // GPU copies of assets that are going away.
  virtual void Forget(const Mesh*) {}
  virtual void Forget(const Texture*) {}
  virtual FrameStats Stats() const { return {}; }
};

Backend* Current();
void SetCurrent(Backend* backend);
void Forget(const Mesh* mesh);
void Forget(const Texture* texture);

std::unique_ptr<Backend> CreateNull(int width, int height);
// Opens the window and the GL 3.3 core context; null with a reason when that cannot be done.
std::unique_ptr<Backend> CreateGL(int width, int height, std::string& error);

}  // namespace engine::render_backend
