#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// Colour grade and vignette over the picture of the camera on the same object, while enabled
// (the interface itself is drawn after it, untouched).
class PostProcessing : public Component {
  TARNEL_COMPONENT(PostProcessing, Component)

 public:
  float exposure = 1;     // brightness factor
  float contrast = 1.1f;  // around mid grey
  float saturation = 0.9f;
  Color tint{1, 1, 1, 1};
  float vignette = 0.35f;  // 0 none, 1 black corners
  Color vignetteColor{0, 0, 0, 1};
};

}  // namespace engine
