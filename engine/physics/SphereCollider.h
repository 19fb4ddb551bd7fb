#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
  TARNEL_COMPONENT(SphereCollider, Collider)

 public:
  Vector3 center{0, 0, 0};
  float radius = 0.5f;  // scaled by the largest axis of the object's scale

  void SetCenter(const Vector3& c) {
    center = c;
    ShapeChanged();
  }
  void SetRadius(float r) {
    radius = r;
    ShapeChanged();
  }
  void Describe(ShapeDesc& out) const override;
};

}  // namespace engine
