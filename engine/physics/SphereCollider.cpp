#include "engine/physics/SphereCollider.h"

#include "engine/core/Transform.h"
#include "engine/physics/backend/World.h"

namespace engine {

void SphereCollider::Reflect(TypeBuilder<SphereCollider>& t) {
  t.Field("center", &SphereCollider::center).changed = &Collider::MarkShapeChanged;
  t.Field("radius", &SphereCollider::radius).changed = &Collider::MarkShapeChanged;
}
TARNEL_IMPLEMENT(SphereCollider, "SphereCollider")

void SphereCollider::Describe(ShapeDesc& d) const {
  const Vector3 s = transform()->lossyScale();
  const Vector3 a = glm::abs(s);
  d.kind = ShapeKind::Sphere;
  d.offset = center * s;
  d.radius = std::abs(radius) * std::max(a.x, std::max(a.y, a.z));
}

}  // namespace engine
