#pragma once
#include <memory>

#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

class Material;

enum class FogMode { Linear, Exponential, ExponentialSquared };

// Scene-wide look: fog, ambient light and the sky. Class-wide, so scene files ("settings":
// {"RenderSettings": {...}}) and the console ("RenderSettings.fogColor") reach it by name; code reads
// RenderSettings::Current().fog.
struct RenderSettings {
  TARNEL_RECORD(RenderSettings)

  bool fog = false;
  FogMode fogMode = FogMode::Linear;
  Color fogColor{0.5f, 0.5f, 0.5f, 1};
  float fogStartDistance = 0;
  float fogEndDistance = 300;
  float fogDensity = 0.01f;  // the exponential modes
  Color ambientLight{0.21f, 0.23f, 0.26f, 1};
  float ambientIntensity = 1;
  // Drawn behind everything by cameras that clear to the sky; a "Sky" material, or null for the
  // camera's background colour.
  std::shared_ptr<Material> skybox;

  // The running engine's record, kept in the engine context.
  static RenderSettings& Current();
  // Back to the values above (tests, a scene that sets nothing).
  static void ResetDefaults();
};

}  // namespace engine
