/*
 * A collider shaped as a box, defined by a centre and full edge lengths in local space, with
 * setters that mark it dirty.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
  TARNEL_COMPONENT(BoxCollider, Collider)

 public:
  const Vector3& center() const { return center_; }  // in the object's local space
  const Vector3& size() const { return size_; }
  void SetCenter(const Vector3& c);
  void SetSize(const Vector3& s);
  void Describe(ShapeDesc& out) const override;

 private:
  Vector3 center_{0, 0, 0};
  Vector3 size_{1, 1, 1};
};

}  // namespace engine
