#include "engine/render/QualitySettings.h"

#include <algorithm>

#include "engine/platform/KeyValueStore.h"

namespace engine {

void QualitySettings::Reflect(TypeBuilder<QualitySettings>& t) {
  t.Static("shadows", &QualitySettings::shadows);
  t.Static("shadowSize", &QualitySettings::shadowSize);
  t.Static("softShadows", &QualitySettings::softShadows);
  t.Static("normalMaps", &QualitySettings::normalMaps);
  t.Static("renderScale", &QualitySettings::renderScale);
  t.Static("postProcessing", &QualitySettings::postProcessing);
  t.Static("vsync", &QualitySettings::vsync);
  t.Static("fieldOfView", &QualitySettings::fieldOfView);
  t.Static("anisotropy", &QualitySettings::anisotropy);
  t.Static("blendMips", &QualitySettings::blendMips);
  t.Static("lightsPerObject", &QualitySettings::lightsPerObject);
}
TARNEL_IMPLEMENT(QualitySettings, "QualitySettings")

bool QualitySettings::ApplyLevel(const std::string& level) {
  struct Level {
    const char* name;
    bool shadows;
    int shadowSize;
    bool soft;
    bool normalMaps;
    float renderScale;
    bool post;
    int anisotropy;
    bool blendMips;
    int lights;
  };
  static const Level kLevels[] = {
      {"low", false, 1024, false, false, 0.4f, false, 1, false, 4},
      {"default", true, 1024, false, true, 0.6f, true, 1, false, 4},
      {"high", true, 2048, true, true, 0.75f, true, 1, true, 8},
  };
  for (const Level& l : kLevels) {
    if (level != l.name) continue;
    shadows = l.shadows;
    shadowSize = l.shadowSize;
    softShadows = l.soft;
    normalMaps = l.normalMaps;
    renderScale = l.renderScale;
    postProcessing = l.post;
    anisotropy = l.anisotropy;
    blendMips = l.blendMips;
    lightsPerObject = l.lights;
    return true;
  }
  return false;
}

void QualitySettings::ResetDefaults() {
  ApplyLevel("default");
  vsync = false;
  fieldOfView = 0;
}

void QualitySettings::Load(const KeyValueStore& s) {
  shadows = s.GetInt("quality.shadows", shadows) != 0;
  shadowSize = std::clamp(s.GetInt("quality.shadowSize", shadowSize), 256, 8192);
  softShadows = s.GetInt("quality.softShadows", softShadows) != 0;
  normalMaps = s.GetInt("quality.normalMaps", normalMaps) != 0;
  renderScale = std::clamp(s.GetFloat("quality.renderScale", renderScale), 0.25f, 1.f);
  postProcessing = s.GetInt("quality.postProcessing", postProcessing) != 0;
  vsync = s.GetInt("quality.vsync", vsync) != 0;
  fieldOfView = std::clamp(s.GetFloat("quality.fieldOfView", fieldOfView), 0.f, 120.f);
  anisotropy = std::clamp(s.GetInt("quality.anisotropy", anisotropy), 1, 16);
  lightsPerObject = std::clamp(s.GetInt("quality.lightsPerObject", lightsPerObject), 1, 8);
  blendMips = s.GetInt("quality.blendMips", blendMips) != 0;
}

void QualitySettings::Save(KeyValueStore& s) {
  s.SetInt("quality.shadows", shadows);
  s.SetInt("quality.shadowSize", shadowSize);
  s.SetInt("quality.softShadows", softShadows);
  s.SetInt("quality.normalMaps", normalMaps);
  s.SetFloat("quality.renderScale", renderScale);
  s.SetInt("quality.postProcessing", postProcessing);
  s.SetInt("quality.vsync", vsync);
  s.SetFloat("quality.fieldOfView", fieldOfView);
  s.SetInt("quality.anisotropy", anisotropy);
  s.SetInt("quality.lightsPerObject", lightsPerObject);
  s.SetInt("quality.blendMips", blendMips);
}

}  // namespace engine
