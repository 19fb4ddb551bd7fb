#pragma once
#include <string>

#include "engine/core/TypeRegistry.h"

namespace engine {

class KeyValueStore;

// How much the renderer spends on a frame. Class-wide, so the console reaches it
// ("QualitySettings.shadows"); kept in the settings store under "quality.*". Code reads
// QualitySettings::Current().shadows.
struct QualitySettings {
  TARNEL_RECORD(QualitySettings)

  // The default level.
  bool shadows = true;
  int shadowSize = 1024;     // of the atlas that holds every shadowed light's map
  bool softShadows = false;  // four filtered taps instead of one
  bool normalMaps = true;
  float renderScale = 0.5f;  // the 3D picture is drawn this much smaller and scaled up
  bool postProcessing = true;
  bool vsync = false;
  float fieldOfView = 0;    // of the main camera; 0 keeps the scene's
  int anisotropy = 1;       // texture filtering, 1 for none (costly in the software rasteriser)
  bool blendMips = false;   // between the two nearest mip levels (twice the texture reads)
  int lightsPerObject = 4;  // the strongest point and spot lights on it, 1 to 8

  // The running engine's record, kept in the engine context.
  static QualitySettings& Current();

  // "low", "default" or "high"; false (nothing changed) for any other name.
  static bool ApplyLevel(const std::string& level);
  // Back to the default level.
  static void ResetDefaults();
  // Reads what the store holds (missing keys keep the current values), and writes every value back.
  static void Load(const KeyValueStore& store);
  static void Save(KeyValueStore& store);
};

}  // namespace engine
