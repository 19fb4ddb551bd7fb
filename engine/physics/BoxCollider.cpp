/*
 * Turns a local box into the scaled shape the collision world builds, and marks the collider dirty
 * whenever centre or size changes.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/Transform.h"
#include "engine/physics/backend/World.h"

namespace engine {

void BoxCollider::Reflect(TypeBuilder<BoxCollider>& t) {
  t.Field("center", &BoxCollider::center_).changed = &Collider::MarkDirtyHook;
  t.Field("size", &BoxCollider::size_).changed = &Collider::MarkDirtyHook;
}
TARNEL_IMPLEMENT(BoxCollider, "BoxCollider")

void BoxCollider::SetCenter(const Vector3& c) {
  center_ = c;
  MarkDirty();
}

void BoxCollider::SetSize(const Vector3& s) {
  size_ = s;
  MarkDirty();
}

void BoxCollider::Describe(ShapeDesc& d) const {
  const Vector3 s = transform()->lossyScale();
  d.kind = ShapeKind::Box;
  d.offset = center_ * s;
  // Absolute, so a mirrored scale can't give a negative extent: size 2 at scale -3 has half 3.
  d.half = glm::abs(size_ * s) * 0.5f;
}

}  // namespace engine
