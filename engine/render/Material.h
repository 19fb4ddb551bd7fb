#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/core/Asset.h"
#include "engine/core/Math.h"

namespace engine {

class Texture;

// Surface settings: a shader by name plus named colour, float and texture properties. Scene data names a
// shared material "material:NAME" (data/materials/NAME.json); renderers hand out per-renderer copies.
//
// Shaders: "Standard" (lit, opaque), "Transparent" (lit, blended), "Unlit", "UnlitTransparent",
// "Particle" (unlit, blended) and "Sky" (the procedural sky; properties "_SkyTint", "SkyMode",
// "_Exposure", "_GroundColor", "_SunSize"). Built in: "material:Default", "material:Sky",
// "material:Particle".
class Material : public Asset {
 public:
  static constexpr const char* kAssetKind = "material";

  Material();
  explicit Material(const std::string& shader);

  const std::string& shader() const { return shader_; }
  // Switches the shader and adds the defaults of its properties that are not set yet.
  void SetShader(const std::string& shader);

  // "_Color" and "_MainTex".
  Color color() const { return GetColor("_Color"); }
  void SetColor(const Color& c) { SetColor("_Color", c); }
  std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
  void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture("_MainTex", std::move(t)); }

  bool HasProperty(const std::string& name) const;
  Color GetColor(const std::string& name) const;  // black when absent
  void SetColor(const std::string& name, const Color& c) { colors_[name] = c; }
  float GetFloat(const std::string& name) const;  // 0 when absent
  void SetFloat(const std::string& name, float v) { floats_[name] = v; }
  // Truncated towards zero; a float beyond int's range gives the nearest int, NaN gives 0.
  int GetInt(const std::string& name) const;
  void SetInt(const std::string& name, int v) { floats_[name] = static_cast<float>(v); }
  std::shared_ptr<Texture> GetTexture(const std::string& name) const;
  void SetTexture(const std::string& name, std::shared_ptr<Texture> t) { textures_[name] = std::move(t); }

  const std::map<std::string, Color>& colors() const { return colors_; }
  const std::map<std::string, float>& floats() const { return floats_; }

  bool IsTransparent() const;
  bool IsLit() const;
  bool IsSky() const { return shader_ == "Sky"; }

  // {"shader": "Standard", "color": [r,g,b,a], "mainTexture": "texture:NAME",
  //  "colors": {"_EmissionColor": [r,g,b,a]}, "floats": {"_Exposure": 1.3}, "textures": {...}}
  static std::shared_ptr<Material> FromJson(const std::string& text, std::string& error);

 private:
  std::string shader_ = "Standard";
  std::map<std::string, Color> colors_;
  std::map<std::string, float> floats_;
  std::map<std::string, std::shared_ptr<Texture>> textures_;
};

// The loader behind "material:NAME".
std::shared_ptr<Asset> LoadMaterialAsset(const std::string& name, std::string& error);

}  // namespace engine
