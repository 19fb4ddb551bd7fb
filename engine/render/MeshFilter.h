#pragma once
#include <memory>

#include "engine/core/Component.h"

namespace engine {

class Mesh;

// Which mesh an object's MeshRenderer draws (and its mesh collider may use).
class MeshFilter : public Component {
  TARNEL_COMPONENT(MeshFilter, Component)

 public:
  std::shared_ptr<Mesh> mesh;  // "mesh:cube"
  std::shared_ptr<Mesh> sharedMesh() const { return mesh; }
};

}  // namespace engine
