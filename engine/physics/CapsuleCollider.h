#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
  TARNEL_COMPONENT(CapsuleCollider, Collider)

 public:
  const Vector3& center() const { return center_; }
  float radius() const { return radius_; }
  float height() const { return height_; }      // end to end, caps included
  int direction() const { return direction_; }  // axis of the capsule in local space: 0 X, 1 Y, 2 Z
  void SetCenter(const Vector3& c);
  void SetRadius(float r);
  void SetHeight(float h);
  void SetDirection(int axis);
  void Describe(ShapeDesc& out) const override;

 private:
  Vector3 center_{0, 0, 0};
  float radius_ = 0.5f;
  float height_ = 2;
  int direction_ = 1;
};

}  // namespace engine
