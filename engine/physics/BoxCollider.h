#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
  TARNEL_COMPONENT(BoxCollider, Collider)

 public:
  Vector3 center{0, 0, 0};  // in the object's local space
  Vector3 size{1, 1, 1};

  void SetCenter(const Vector3& c) {
    center = c;
    ShapeChanged();
  }
  void SetSize(const Vector3& s) {
    size = s;
    ShapeChanged();
  }
  void Describe(ShapeDesc& out) const override;
};

}  // namespace engine
