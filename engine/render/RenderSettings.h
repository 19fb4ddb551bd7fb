#pragma once
#include <memory>

#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

class Material;

enum class FogMode { Linear, Exponential, ExponentialSquared };

// Scene-wide look: fog, ambient light and the sky. Class-wide, so scene files ("settings":
// {"RenderSettings": {...}}) and the console ("RenderSettings.fogColor") reach it by name.
struct RenderSettings {
  TARNEL_RECORD(RenderSettings)

  static inline bool fog = false;
  static inline FogMode fogMode = FogMode::Linear;
  static inline Color fogColor{0.5f, 0.5f, 0.5f, 1};
  static inline float fogStartDistance = 0;
  static inline float fogEndDistance = 300;
  static inline float fogDensity = 0.01f;  // the exponential modes
  static inline Color ambientLight{0.21f, 0.23f, 0.26f, 1};
  static inline float ambientIntensity = 1;
  // Drawn behind everything by cameras that clear to the sky; a "Sky" material, or null for the
  // camera's background colour.
  static inline std::shared_ptr<Material> skybox;

  // Back to the values above (tests, a scene that sets nothing).
  static void ResetDefaults();
};

}  // namespace engine
