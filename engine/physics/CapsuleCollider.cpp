#include "engine/physics/CapsuleCollider.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/physics/backend/World.h"

namespace engine {

void CapsuleCollider::Reflect(TypeBuilder<CapsuleCollider>& t) {
  t.Field("center", &CapsuleCollider::center).changed = &Collider::MarkShapeChanged;
  t.Field("radius", &CapsuleCollider::radius).changed = &Collider::MarkShapeChanged;
  t.Field("height", &CapsuleCollider::height).changed = &Collider::MarkShapeChanged;
  t.Field("direction", &CapsuleCollider::direction).changed = &Collider::MarkShapeChanged;
}
TARNEL_IMPLEMENT(CapsuleCollider, "CapsuleCollider")

void CapsuleCollider::Describe(ShapeDesc& d) const {
  const Vector3 a = glm::abs(transform()->lossyScale());
  const int axis = std::clamp(direction, 0, 2);
  const float along = a[axis];
  const float across = std::max(a[(axis + 1) % 3], a[(axis + 2) % 3]);
  d.kind = ShapeKind::Capsule;
  d.offset = center * transform()->lossyScale();
  d.axis = axis;
  d.radius = std::abs(radius) * across;
  const float h = std::max(std::abs(height) * along, 2 * d.radius);
  d.halfSegment = h * 0.5f - d.radius;
}

}  // namespace engine
