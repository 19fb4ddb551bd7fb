#pragma once
#include <memory>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/Component.h"

namespace engine {

class Material;

// Base of everything drawn with materials. Slot i of "materials" is a shared asset; GetMaterial(i) makes
// (once) and returns this renderer's own copy, so changing it leaves other renderers alone.
class Renderer : public Component {
  TARNEL_COMPONENT(Renderer, Component)

 public:
  std::vector<std::shared_ptr<Material>> sharedMaterials;  // scene field "materials"
  bool castShadows = true;

  std::shared_ptr<Material> sharedMaterial() const;
  void SetSharedMaterial(std::shared_ptr<Material> m) { SetSharedMaterial(0, std::move(m)); }
  void SetSharedMaterial(int index, std::shared_ptr<Material> m);

  // This renderer's copy of slot index (null when the slot is empty or missing).
  Material* GetMaterial(int index);
  Material* material() { return GetMaterial(0); }
  // Copies of every slot.
  std::vector<Material*> materials();
  // What slot index draws with: the copy when one was made, else the shared material.
  const Material* DrawnMaterial(int index) const;

  // World-space box around what this renderer draws.
  virtual Bounds bounds() const = 0;

 private:
  struct Instance {
    std::shared_ptr<Material> source;  // held so its address cannot be reused while compared
    std::shared_ptr<Material> copy;
  };
  mutable std::vector<Instance> instances_;
};

}  // namespace engine
