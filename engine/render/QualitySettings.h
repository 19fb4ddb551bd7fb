#pragma once
#include <string>

#include "engine/core/TypeRegistry.h"

namespace engine {

class KeyValueStore;

// How much the renderer spends on a frame. Class-wide, so the console reaches it
// ("QualitySettings.shadows"); kept in the settings store under "quality.*".
struct QualitySettings {
  TARNEL_RECORD(QualitySettings)

  static inline bool shadows = true;
  static inline int shadowSize = 1024;     // of the atlas that holds every shadowed light's map
  static inline bool softShadows = false;  // four filtered taps instead of one
  static inline bool normalMaps = true;
  static inline float renderScale = 0.6f;  // the 3D picture is drawn this much smaller and scaled up
  static inline bool postProcessing = true;
  static inline bool vsync = false;
  static inline float fieldOfView = 0;  // of the main camera; 0 keeps the scene's
  static inline int anisotropy = 1;  // texture filtering, 1 for none (costly in the software rasteriser)
  static inline bool blendMips = false;  // between the two nearest mip levels (twice the texture reads)
  static inline int lightsPerObject = 4;  // the strongest point and spot lights on it, 1 to 8

  // "low", "default" or "high"; false (nothing changed) for any other name.
  static bool ApplyLevel(const std::string& level);
  // Back to the default level.
  static void ResetDefaults();
  // Reads what the store holds (missing keys keep the current values), and writes every value back.
  static void Load(const KeyValueStore& store);
  static void Save(KeyValueStore& store);
};

}  // namespace engine
