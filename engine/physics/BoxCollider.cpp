#include "engine/physics/BoxCollider.h"

#include "engine/core/Transform.h"
#include "engine/physics/backend/World.h"

namespace engine {

void BoxCollider::Reflect(TypeBuilder<BoxCollider>& t) {
  t.Field("center", &BoxCollider::center).changed = &Collider::MarkShapeChanged;
  t.Field("size", &BoxCollider::size).changed = &Collider::MarkShapeChanged;
}
TARNEL_IMPLEMENT(BoxCollider, "BoxCollider")

void BoxCollider::Describe(ShapeDesc& d) const {
  const Vector3 s = transform()->lossyScale();
  d.kind = ShapeKind::Box;
  d.offset = center * s;
  d.half = glm::abs(size * s) * 0.5f;
}

}  // namespace engine
