// Material files (data/materials/NAME.json), textures named in them loaded from the data folder: never
// a crash, and a refusal always says why.
#include <string>

#include "FuzzSupport.h"
#include "engine/render/Material.h"
#include "engine/render/Render.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietEngine();
  engine::RegisterRenderTypes();  // the texture loader behind "texture:NAME"
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  const std::shared_ptr<engine::Material> m =
      engine::Material::FromJson(std::string(fuzz::Bytes(data, size)), error);
  if (!m) {
    if (error.empty()) fuzz::Violation("a material refused without a reason");
    return 0;
  }
  // What the renderer reads of a material.
  m->IsTransparent();
  m->IsLit();
  for (const auto& [name, c] : m->colors()) m->GetColor(name);
  for (const auto& [name, f] : m->floats()) m->GetFloat(name);
  if (m->IsSky()) m->GetInt("SkyMode");
  engine::Material copy(*m);
  copy.SetShader(m->shader() == "Standard" ? "Sky" : "Standard");
  return 0;
}
