#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
  TARNEL_COMPONENT(SphereCollider, Collider)

 public:
  const Vector3& center() const { return center_; }
  float radius() const { return radius_; }  // scaled by the largest axis of the object's scale
  void SetCenter(const Vector3& c);
  void SetRadius(float r);
  void Describe(ShapeDesc& out) const override;

 private:
  Vector3 center_{0, 0, 0};
  float radius_ = 0.5f;
};

}  // namespace engine
