/*
 * Keeps one record of render quality choices in the engine context, changed by name through the
 * type registry, as a preset through ApplyLevel or from the key-value store through Load. Each
 * route goes through Current, so code that reads the record there sees the change. Load clamps the
 * numbers it reads, whereas ApplyLevel copies its table as it stands. Save writes the same keys
 * that Load reads, so the two must change together.
 */
#include "engine/render/QualitySettings.h"

#include <algorithm>

#include "engine/core/EngineContext.h"
#include "engine/platform/KeyValueStore.h"

namespace engine {

void QualitySettings::Reflect(TypeBuilder<QualitySettings>& t) {
  t.Static("shadows", &QualitySettings::Current, &QualitySettings::shadows);
  t.Static("shadowSize", &QualitySettings::Current, &QualitySettings::shadowSize);
  t.Static("softShadows", &QualitySettings::Current, &QualitySettings::softShadows);
  t.Static("normalMaps", &QualitySettings::Current, &QualitySettings::normalMaps);
  t.Static("renderScale", &QualitySettings::Current, &QualitySettings::renderScale);
  t.Static("postProcessing", &QualitySettings::Current, &QualitySettings::postProcessing);
  t.Static("vsync", &QualitySettings::Current, &QualitySettings::vsync);
  t.Static("fieldOfView", &QualitySettings::Current, &QualitySettings::fieldOfView);
  t.Static("anisotropy", &QualitySettings::Current, &QualitySettings::anisotropy);
  t.Static("blendMips", &QualitySettings::Current, &QualitySettings::blendMips);
  t.Static("lightsPerObject", &QualitySettings::Current, &QualitySettings::lightsPerObject);
}
TARNEL_IMPLEMENT(QualitySettings, "QualitySettings")

QualitySettings& QualitySettings::Current() {
  return EngineContext::Get<QualitySettings>(StateLayer::Render);
}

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
  // Rows are filled by position and must follow the field order of Level. The "default" row
  // repeats the initialisers in the header; if they drift apart, ApplyLevel("default") and
  // ResetDefaults give different results.
  static const Level kLevels[] = {
      {"low", false, 1024, false, false, 0.4f, false, 1, false, 4},
      {"default", true, 1024, false, true, 0.5f, true, 1, false, 4},
      {"high", true, 2048, true, true, 0.6f, true, 1, true, 8},
  };
  QualitySettings& q = Current();
  for (const Level& l : kLevels) {
    // The match is exact, so "High" finds nothing.
    if (level != l.name) continue;
    q.shadows = l.shadows;
    q.shadowSize = l.shadowSize;
    q.softShadows = l.soft;
    q.normalMaps = l.normalMaps;
    q.renderScale = l.renderScale;
    q.postProcessing = l.post;
    q.anisotropy = l.anisotropy;
    q.blendMips = l.blendMips;
    // vsync and fieldOfView belong to no level and keep their values here.
    q.lightsPerObject = l.lights;
    return true;
  }
  return false;
}

void QualitySettings::ResetDefaults() {
  // Unlike ApplyLevel("default"), this resets vsync and fieldOfView as well.
  Current() = QualitySettings();
}

void QualitySettings::Load(const KeyValueStore& s) {
  QualitySettings& q = Current();
  // Flags are stored as integers, and any value but 0 reads as true.
  q.shadows = s.GetInt("quality.shadows", q.shadows) != 0;
  // The store may hold any number, so it is brought into range: 100 becomes 256 and 20000 becomes
  // 8192.
  q.shadowSize = std::clamp(s.GetInt("quality.shadowSize", q.shadowSize), 256, 8192);
  q.softShadows = s.GetInt("quality.softShadows", q.softShadows) != 0;
  q.normalMaps = s.GetInt("quality.normalMaps", q.normalMaps) != 0;
  q.renderScale = std::clamp(s.GetFloat("quality.renderScale", q.renderScale), 0.25f, 1.f);
  q.postProcessing = s.GetInt("quality.postProcessing", q.postProcessing) != 0;
  q.vsync = s.GetInt("quality.vsync", q.vsync) != 0;
  // The lower bound is 0 because that value means the scene's own angle is kept.
  q.fieldOfView = std::clamp(s.GetFloat("quality.fieldOfView", q.fieldOfView), 0.f, 120.f);
  q.anisotropy = std::clamp(s.GetInt("quality.anisotropy", q.anisotropy), 1, 16);
  q.lightsPerObject = std::clamp(s.GetInt("quality.lightsPerObject", q.lightsPerObject), 1, 8);
  q.blendMips = s.GetInt("quality.blendMips", q.blendMips) != 0;
}

void QualitySettings::Save(KeyValueStore& s) {
  const QualitySettings& q = Current();
  s.SetInt("quality.shadows", q.shadows);
  s.SetInt("quality.shadowSize", q.shadowSize);
  s.SetInt("quality.softShadows", q.softShadows);
  s.SetInt("quality.normalMaps", q.normalMaps);
  s.SetFloat("quality.renderScale", q.renderScale);
  s.SetInt("quality.postProcessing", q.postProcessing);
  s.SetInt("quality.vsync", q.vsync);
  s.SetFloat("quality.fieldOfView", q.fieldOfView);
  s.SetInt("quality.anisotropy", q.anisotropy);
  s.SetInt("quality.lightsPerObject", q.lightsPerObject);
  s.SetInt("quality.blendMips", q.blendMips);
}

}  // namespace engine
