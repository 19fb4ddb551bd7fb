/*
 * Keeps a material as a shader name with colors, numbers and textures stored by property name, and
 * builds materials from JSON text. Choosing a shader sets the flags derived from its name and adds
 * missing defaults. surface() gathers the named values into a struct that is kept until
 * surfaceKnown_ is cleared. LoadMaterialAsset prefers a JSON file and otherwise offers a few
 * built-in materials.
 */
#include "engine/render/Material.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/platform/Files.h"
#include "engine/render/Texture.h"

namespace engine {

Material::Material() {
  SetShader("Standard");
}
Material::Material(const std::string& shader) {
  SetShader(shader);
}

void Material::SetShader(const std::string& shader) {
  // An empty name means Standard. Other names are taken unchecked; FromJson checks its own before
  // it gets here.
  shader_ = shader.empty() ? "Standard" : shader;
  lit_ = shader_ == "Standard" || shader_ == "Transparent";
  transparent_ = shader_ == "Transparent" || shader_ == "UnlitTransparent" || shader_ == "Particle";
  sky_ = shader_ == "Sky";
  surfaceKnown_ = false;
  // try_emplace adds a default only where the name is absent, so a color set earlier survives a
  // change of shader.
  auto color = [&](const char* n, Color c) { colors_.try_emplace(n, c); };
  auto number = [&](const char* n, float v) { floats_.try_emplace(n, v); };
  if (shader_ == "Sky") {
    color("_SkyTint", Color(0.5f, 0.5f, 0.5f, 1));
    color("_GroundColor", Color(0.37f, 0.35f, 0.34f, 1));
    number("SkyMode", 1);
    number("_Exposure", 1.3f);
    number("_SunSize", 0.04f);
  } else {
    color("_Color", Color(1, 1, 1, 1));
    color("_EmissionColor", Color(0, 0, 0, 1));
  }
}

bool Material::HasProperty(const std::string& n) const {
  return colors_.count(n) || floats_.count(n) || textures_.count(n);
}

Color Material::GetColor(const std::string& n) const {
  auto it = colors_.find(n);
  return it == colors_.end() ? Color(0, 0, 0, 0) : it->second;
}

// Truncates toward zero: 2.9 gives 2 and -2.9 gives -2. Casting a float outside the int range is
// undefined, so NaN and large values are handled first.
int Material::GetInt(const std::string& name) const {
  const float f = GetFloat(name);
  if (!(f == f)) return 0;
  // 2147483648 is exact as a float, while the largest int, one less, is not; hence >= against this
  // bound.
  if (f >= 2147483648.f) return std::numeric_limits<int>::max();
  if (f <= -2147483648.f) return std::numeric_limits<int>::min();
  return static_cast<int>(f);
}

float Material::GetFloat(const std::string& n) const {
  auto it = floats_.find(n);
  return it == floats_.end() ? 0.f : it->second;
}

std::shared_ptr<Texture> Material::GetTexture(const std::string& n) const {
  auto it = textures_.find(n);
  return it == textures_.end() ? nullptr : it->second;
}

// Computed on first use and then reused, so a change to a property must clear surfaceKnown_ to
// show up here. The textures are plain pointers into textures_, valid only while that map or
// another owner holds them.
const Material::Surface& Material::surface() const {
  if (surfaceKnown_) return surface_;
  surfaceKnown_ = true;
  // Unlike GetFloat, which gives 0 for a missing name, each property here has its own fallback,
  // such as 0.8 for roughness.
  auto number = [&](const char* name, float fallback) {
    auto it = floats_.find(name);
    return it == floats_.end() ? fallback : it->second;
  };
  auto texture = [&](const char* name) {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second.get();
  };
  Surface& s = surface_;
  s.color = GetColor("_Color");
  s.emission = GetColor("_EmissionColor");
  s.tiling = number("_Tiling", 1);
  s.worldUV = number("_WorldUV", 0);
  s.roughness = number("_Roughness", 0.8f);
  s.metallic = number("_Metallic", 0);
  s.normalStrength = number("_NormalStrength", 1);
  s.mainTexture = texture("_MainTex");
  s.normalMap = texture("_NormalMap");
  s.roughnessMap = texture("_RoughnessMap");
  return s;
}

namespace {
// Three numbers leave alpha at 1. On failure c is untouched.
bool ReadColor(const nlohmann::json& v, Color& c) {
  if (!v.is_array() || (v.size() != 3 && v.size() != 4)) return false;
  float f[4] = {0, 0, 0, 1};
  for (size_t i = 0; i < v.size(); ++i) {
    if (!v[i].is_number()) return false;
    f[i] = v[i].get<float>();
  }
  c = Color(f[0], f[1], f[2], f[3]);
  return true;
}

bool ReadTexture(const nlohmann::json& v, std::shared_ptr<Texture>& out, std::string& error) {
  if (!v.is_string()) return error = "expected \"texture:NAME\"", false;
  std::string ref = v.get<std::string>();
  // The prefix is optional: "texture:brick" and "brick" load the same texture.
  if (ref.rfind("texture:", 0) == 0) ref = ref.substr(8);
  std::string why;
  out = std::dynamic_pointer_cast<Texture>(Assets::Load(Texture::kAssetKind, ref, why));
  if (!out) return error = why, false;
  return true;
}
}  // namespace

std::shared_ptr<Material> Material::FromJson(const std::string& text, std::string& error) {
  // Parses without exceptions and allows comments; bad text yields a discarded value, tested next.
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false, true);
  if (doc.is_discarded() || !doc.is_object()) return error = "not a JSON object", nullptr;
  std::string shader = "Standard";
  if (auto it = doc.find("shader"); it != doc.end()) {
    if (!it->is_string()) return error = "shader: expected a name", nullptr;
    shader = it->get<std::string>();
  }
  static const char* kShaders[] = {"Standard", "Transparent", "Unlit", "UnlitTransparent", "Particle", "Sky"};
  bool known = false;
  for (const char* s : kShaders) known |= shader == s;
  if (!known) return error = "shader: unknown \"" + shader + "\"", nullptr;
  auto m = std::make_shared<Material>(shader);
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    const std::string& key = it.key();
    if (key == "shader") continue;
    if (key == "color") {
      Color c;
      if (!ReadColor(*it, c)) return error = "color: expected [r, g, b] or [r, g, b, a]", nullptr;
      m->SetColor(c);
    } else if (key == "mainTexture") {
      std::shared_ptr<Texture> t;
      // ReadTexture leaves its reason in error, and the key is then put in front of it.
      if (!ReadTexture(*it, t, error)) return error = "mainTexture: " + error, nullptr;
      m->SetMainTexture(t);
    } else if (key == "colors" || key == "floats" || key == "textures") {
      if (!it->is_object()) return error = key + ": expected {name: value}", nullptr;
      for (auto p = it->begin(); p != it->end(); ++p) {
        const std::string place = key + "." + p.key();
        if (key == "colors") {
          Color c;
          if (!ReadColor(*p, c)) return error = place + ": expected [r, g, b] or [r, g, b, a]", nullptr;
          m->SetColor(p.key(), c);
        } else if (key == "floats") {
          if (!p->is_number()) return error = place + ": expected a number", nullptr;
          m->SetFloat(p.key(), p->get<float>());
        } else {
          std::shared_ptr<Texture> t;
          if (!ReadTexture(*p, t, error)) return error = place + ": " + error, nullptr;
          m->SetTexture(p.key(), t);
        }
      }
    } else {
      // Unknown keys are errors, so a misspelt one is reported rather than ignored.
      return error = "unknown key \"" + key + "\"", nullptr;
    }
  }
  return m;
}

std::shared_ptr<Asset> LoadMaterialAsset(const std::string& name, std::string& error) {
  if (!Files::IsSafeRelativeName(name)) return error = "bad material name \"" + name + "\"", nullptr;
  const std::string path = Files::Join(Files::Join(Application::dataPath, "materials"), name + ".json");
  // A file takes precedence over a built-in material of the same name, and a broken file is an
  // error, not a reason to fall back.
  if (Files::FileExists(path)) {
    auto text = Files::ReadFile(path);
    if (!text) return error = "cannot read " + path, nullptr;
    std::string why;
    auto m = Material::FromJson(*text, why);
    if (!m) error = path + ": " + why;
    return m;
  }
  if (name == "Default") return std::make_shared<Material>("Standard");
  if (name == "Sky") return std::make_shared<Material>("Sky");
  if (name == "Particle") {
    auto m = std::make_shared<Material>("Particle");
    std::string ignored;
    // If the texture cannot be loaded, the cast gives null and the material is returned all the
    // same.
    m->SetMainTexture(
        std::dynamic_pointer_cast<Texture>(Assets::Load(Texture::kAssetKind, "particle", ignored)));
    return m;
  }
  error = "no material \"" + name + "\" in " + Files::Join(Application::dataPath, "materials");
  return nullptr;
}

}  // namespace engine
