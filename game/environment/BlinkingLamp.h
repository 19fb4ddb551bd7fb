#pragma once
// A lamp that flickers: its glowing material and its light go out for 50 frames every 100 to 999 frames.
#include <memory>

#include "engine/core/Component.h"

namespace engine {
class Light;
class Material;
class Renderer;
}  // namespace engine

class BlinkingLamp : public engine::Component {
  TARNEL_COMPONENT(BlinkingLamp, engine::Component)

 public:
  static constexpr int kDarkFrames = 50;
  static constexpr int kLitFrames = 2000;

  std::shared_ptr<engine::Material> GlowMaterial, NoGlowMaterial;
  engine::Handle<engine::Light> ThisLight;
  engine::Handle<engine::Renderer> ThisRenderer;
  int DetectedMat = 0;  // the renderer's slot of the glowing material
  int Count = 0;        // frames to the next flicker
  int NoLight = 0;      // frames until the light comes back

  void Start() override;
  void Update() override;

 private:
  void Apply(const engine::Material* m);
};
