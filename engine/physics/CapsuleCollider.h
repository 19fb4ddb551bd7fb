#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
  TARNEL_COMPONENT(CapsuleCollider, Collider)

 public:
  Vector3 center{0, 0, 0};
  float radius = 0.5f;
  float height = 2;   // end to end, caps included
  int direction = 1;  // axis of the capsule in local space: 0 X, 1 Y, 2 Z

  void SetCenter(const Vector3& c) {
    center = c;
    ShapeChanged();
  }
  void SetRadius(float r) {
    radius = r;
    ShapeChanged();
  }
  void SetHeight(float h) {
    height = h;
    ShapeChanged();
  }
  void Describe(ShapeDesc& out) const override;
};

}  // namespace engine
