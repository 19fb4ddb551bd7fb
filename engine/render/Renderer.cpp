/*
 * Manages a renderer's material slots so that one object can change its look without touching a
 * material shared with others. GetMaterial makes a private copy on first request, and
 * DrawnMaterial prefers that copy as long as the slot still holds the material it was made from.
 */
#include "engine/render/Renderer.h"

#include "engine/render/Material.h"

namespace engine {

void Renderer::Reflect(TypeBuilder<Renderer>& t) {
  t.Field("materials", &Renderer::sharedMaterials);
  t.Field("castShadows", &Renderer::castShadows);
}
TARNEL_IMPLEMENT(Renderer, "Renderer")

std::shared_ptr<Material> Renderer::sharedMaterial() const {
  return sharedMaterials.empty() ? nullptr : sharedMaterials[0];
}

void Renderer::SetSharedMaterial(int index, std::shared_ptr<Material> m) {
  if (index < 0) return;
  // Slots skipped over are left null: index 3 on an empty list makes four slots.
  if (sharedMaterials.size() <= static_cast<size_t>(index))
    sharedMaterials.resize(static_cast<size_t>(index) + 1);
  sharedMaterials[static_cast<size_t>(index)] = std::move(m);
}

Material* Renderer::GetMaterial(int index) {
  if (index < 0 || static_cast<size_t>(index) >= sharedMaterials.size()) return nullptr;
  const auto& shared = sharedMaterials[static_cast<size_t>(index)];
  if (!shared) return nullptr;
  if (instances_.size() < sharedMaterials.size()) instances_.resize(sharedMaterials.size());
  Instance& inst = instances_[static_cast<size_t>(index)];
  // A new shared material in the slot replaces the old copy.
  if (!inst.copy || inst.source != shared) {
    inst.source = shared;
    // Later edits to the shared material do not reach this copy. Replacing an older copy can leave
    // pointers returned earlier for this slot dangling.
    inst.copy = std::make_shared<Material>(*shared);
  }
  return inst.copy.get();
}

std::vector<Material*> Renderer::materials() {
  std::vector<Material*> out;
  // Copies every filled slot; empty ones give null, so positions match the slot numbers.
  for (size_t i = 0; i < sharedMaterials.size(); ++i) out.push_back(GetMaterial(static_cast<int>(i)));
  return out;
}

const Material* Renderer::DrawnMaterial(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= sharedMaterials.size()) return nullptr;
  const auto& shared = sharedMaterials[static_cast<size_t>(index)];
  if (static_cast<size_t>(index) < instances_.size()) {
    const Instance& inst = instances_[static_cast<size_t>(index)];
    // A copy of a replaced material is passed over here, until GetMaterial renews it.
    if (inst.copy && inst.source == shared) return inst.copy.get();
  }
  return shared.get();
}

}  // namespace engine
