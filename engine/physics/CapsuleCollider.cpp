/*
 * Describes a capsule along one local axis, scaled by the transform, as a radius plus half the
 * length of the straight part between the caps.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/physics/backend/World.h"

namespace engine {

void CapsuleCollider::Reflect(TypeBuilder<CapsuleCollider>& t) {
  t.Field("center", &CapsuleCollider::center_).changed = &Collider::MarkDirtyHook;
  t.Field("radius", &CapsuleCollider::radius_).changed = &Collider::MarkDirtyHook;
  t.Field("height", &CapsuleCollider::height_).changed = &Collider::MarkDirtyHook;
  t.Field("direction", &CapsuleCollider::direction_).changed = &Collider::MarkDirtyHook;
}
TARNEL_IMPLEMENT(CapsuleCollider, "CapsuleCollider")

void CapsuleCollider::SetCenter(const Vector3& c) {
  center_ = c;
  MarkDirty();
}

void CapsuleCollider::SetRadius(float r) {
  radius_ = r;
  MarkDirty();
}

void CapsuleCollider::SetHeight(float h) {
  height_ = h;
  MarkDirty();
}

void CapsuleCollider::SetDirection(int axis) {
  direction_ = axis;
  MarkDirty();
}

// With radius 0.5, height 2, axis Y and scale (1, 2, 3), the radius is 0.5 * 3 = 1.5, the height 4
// and halfSegment 4 / 2 - 1.5 = 0.5.
void CapsuleCollider::Describe(ShapeDesc& d) const {
  const Vector3 a = glm::abs(transform()->lossyScale());
  const int axis = std::clamp(direction_, 0, 2);
  const float along = a[axis];
  const float across = std::max(a[(axis + 1) % 3], a[(axis + 2) % 3]);
  d.kind = ShapeKind::Capsule;
  d.offset = center_ * transform()->lossyScale();
  d.axis = axis;
  d.radius = std::abs(radius_) * across;
  // Never shorter than two radii; at that limit halfSegment is 0 and the capsule is a sphere.
  const float h = std::max(std::abs(height_) * along, 2 * d.radius);
  d.halfSegment = h * 0.5f - d.radius;
}

}  // namespace engine
