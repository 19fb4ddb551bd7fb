#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TriangleMesh.h"
#include "engine/physics/backend/World.h"

namespace engine {

void Collider::Reflect(TypeBuilder<Collider>& t) {
  t.Field("isTrigger", &Collider::isTrigger).changed = &Collider::MarkShapeChanged;
}
TARNEL_IMPLEMENT(Collider, "Collider")

Collider::~Collider() {
  if (state_ && state_->inWorld)
    if (physics::World* w = physics::World::Peek()) w->Leave(state_);
  physics::World::Free(state_);
}

void Collider::OnEnable() {
  physics::World::Get().Enter(this, state_);
}

void Collider::OnDisable() {
  if (state_ && state_->inWorld)
    if (physics::World* w = physics::World::Peek()) w->Leave(state_);
}

void Collider::OnDestroy() {
  OnDisable();
}

bool Collider::inWorld() const {
  return state_ && state_->inWorld;
}

void Collider::ShapeChanged() {
  if (state_ && state_->inWorld)
    if (physics::World* w = physics::World::Peek()) w->Refresh(state_);
}

Bounds Collider::bounds() const {
  physics::ShapeDesc d;
  Describe(d);
  physics::QueryShape q;
  const Transform* t = transform();
  physics::ComputeQueryShape(d, t->position(), d.upright ? Quaternion(1, 0, 0, 0) : t->rotation(), q);
  return q.bounds;
}

Rigidbody* Collider::attachedRigidbody() const {
  if (state_ && state_->body) return state_->body->rb;
  if (!gameObject()) return nullptr;
  Rigidbody* rb = gameObject()->GetComponentInParent<Rigidbody>();
  return rb && rb->isActiveAndEnabled() ? rb : nullptr;
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
  physics::ShapeDesc d;
  Describe(d);
  physics::QueryShape q;
  const Transform* t = transform();
  physics::ComputeQueryShape(d, t->position(), d.upright ? Quaternion(1, 0, 0, 0) : t->rotation(), q);
  physics::RayResult r;
  if (!physics::RayQueryShape(q, ray.origin, ray.direction, maxDistance, r)) return false;
  hit = RaycastHit();
  hit.collider = const_cast<Collider*>(this);
  hit.distance = r.t;
  hit.point = ray.GetPoint(r.t);
  hit.normal = r.normal;
  hit.triangleIndex = r.triangle;
  hit.submesh = r.triangle >= 0 && q.mesh ? q.mesh->SubmeshOfTriangle(r.triangle) : -1;
  return true;
}

}  // namespace engine
