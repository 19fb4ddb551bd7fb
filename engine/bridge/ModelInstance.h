#pragma once
// A model placed in a level: it needs the renderer's meshes and the physics colliders, so it lives
// above both.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Model.h"

namespace engine {

// Builds its model's node hierarchy under its object when it wakes: mesh filters and renderers for the
// meshes, mesh colliders for them (or the model's own collider boxes) when colliders is set. Skinned
// meshes are bent by the objects built for their joints.
class ModelInstance : public Component {
  TARNEL_COMPONENT(ModelInstance, Component)

 public:
  std::shared_ptr<Model> model;
  bool colliders = true;
  bool castShadows = true;  // off for what is held before the camera, below the torch

  void Awake() override;
  // The object built for a node of the model, or null (not built, a skipped collider, or destroyed).
  Transform* NodeTransform(int node) const;

 private:
  bool built_ = false;
  std::vector<Handle<Transform>> nodes_;
};

// Registers the bridge's component types.
void RegisterBridgeTypes();

}  // namespace engine
