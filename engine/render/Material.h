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
  void SetColor(const std::string& name, const Color& c) {
    colors_[name] = c;
    surfaceKnown_ = false;
  }
  float GetFloat(const std::string& name) const;  // 0 when absent
  void SetFloat(const std::string& name, float v) {
    floats_[name] = v;
    surfaceKnown_ = false;
  }
  // Truncated towards zero; a float beyond int's range gives the nearest int, NaN gives 0.
  int GetInt(const std::string& name) const;
  void SetInt(const std::string& name, int v) { SetFloat(name, static_cast<float>(v)); }
  std::shared_ptr<Texture> GetTexture(const std::string& name) const;
  void SetTexture(const std::string& name, std::shared_ptr<Texture> t) {
    textures_[name] = std::move(t);
    surfaceKnown_ = false;
  }

  // What a surface is drawn with, read from the properties once after each change rather than by name
  // for every draw. The textures are the material's own (null when unset), valid until it changes.
  struct Surface {
    Color color{1, 1, 1, 1};     // "_Color"
    Color emission{0, 0, 0, 0};  // "_EmissionColor"
    float tiling = 1;            // "_Tiling"
    float worldUV = 0;           // "_WorldUV"
    float roughness = 0.8f;      // "_Roughness"
    float metallic = 0;          // "_Metallic"
    float normalStrength = 1;    // "_NormalStrength"
    const Texture* mainTexture = nullptr;   // "_MainTex"
    const Texture* normalMap = nullptr;     // "_NormalMap"
    const Texture* roughnessMap = nullptr;  // "_RoughnessMap"
  };
  const Surface& surface() const;

  const std::map<std::string, Color>& colors() const { return colors_; }
  const std::map<std::string, float>& floats() const { return floats_; }

  bool IsTransparent() const { return transparent_; }
  bool IsLit() const { return lit_; }
  bool IsSky() const { return sky_; }

  // {"shader": "Standard", "color": [r,g,b,a], "mainTexture": "texture:NAME",
  //  "colors": {"_EmissionColor": [r,g,b,a]}, "floats": {"_Exposure": 1.3}, "textures": {...}}
  static std::shared_ptr<Material> FromJson(const std::string& text, std::string& error);

 private:
  std::string shader_ = "Standard";
  bool lit_ = true, transparent_ = false, sky_ = false;  // of the shader
  mutable Surface surface_;
  mutable bool surfaceKnown_ = false;
  std::map<std::string, Color> colors_;
  std::map<std::string, float> floats_;
  std::map<std::string, std::shared_ptr<Texture>> textures_;
};

// The loader behind "material:NAME".
std::shared_ptr<Asset> LoadMaterialAsset(const std::string& name, std::string& error);

}  // namespace engine
