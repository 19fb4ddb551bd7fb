/*
 * Describes a sphere to the physics world, marking the collider dirty whenever its centre or
 * radius changes.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/core/Transform.h"
#include "engine/physics/backend/World.h"

namespace engine {

void SphereCollider::Reflect(TypeBuilder<SphereCollider>& t) {
  t.Field("center", &SphereCollider::center_).changed = &Collider::MarkDirtyHook;
  t.Field("radius", &SphereCollider::radius_).changed = &Collider::MarkDirtyHook;
}
TARNEL_IMPLEMENT(SphereCollider, "SphereCollider")

void SphereCollider::SetCenter(const Vector3& c) {
  center_ = c;
  MarkDirty();
}

void SphereCollider::SetRadius(float r) {
  radius_ = r;
  MarkDirty();
}

void SphereCollider::Describe(ShapeDesc& d) const {
  const Vector3 s = transform()->lossyScale();
  const Vector3 a = glm::abs(s);
  d.kind = ShapeKind::Sphere;
  // The offset keeps the scale's sign, the radius does not: scale (1, -3, 2) turns centre (0, 1,
  // 0) into (0, -3, 0) and radius 0.5 into 1.5.
  d.offset = center_ * s;
  d.radius = std::abs(radius_) * std::max(a.x, std::max(a.y, a.z));
}

}  // namespace engine
