/*
 * Ties a collider component to the collision world: enabling joins it, disabling or destroying
 * leaves it, and changes mark its entry dirty for a new description. The bounds and Raycast
 * methods bypass the world and build a temporary query shape from Describe and the current
 * transform, so they don't depend on the collider being enabled.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TriangleMesh.h"
#include "engine/physics/backend/World.h"

namespace engine {

void Collider::Reflect(TypeBuilder<Collider>& t) {
  t.Field("isTrigger", &Collider::isTrigger_).changed = &Collider::MarkDirtyHook;
}
TARNEL_IMPLEMENT(Collider, "Collider")

Collider::~Collider() {
  physics_backend::ReleaseFromWorld(state_);
}

void Collider::OnEnable() {
  physics_backend::JoinWorld(this, state_);
}

void Collider::OnDisable() {
  physics_backend::LeaveWorld(state_);
}

void Collider::OnDestroy() {
  OnDisable();
}

bool Collider::inWorld() const {
  return state_ && state_->inWorld;
}

void Collider::SetIsTrigger(bool on) {
  isTrigger_ = on;
  MarkDirty();
}

void Collider::MarkDirty() {
  // Out of the world nothing is kept: entering describes the shape anew.
  if (state_ && state_->inWorld)
    if (physics_backend::World* w = physics_backend::World::Peek()) w->MarkDirty(state_);
}

Bounds Collider::bounds() const {
  ShapeDesc d;
  Describe(d);
  physics_backend::QueryShape q;
  const Transform* t = transform();
  // Upright shapes get the identity rotation, since their Describe has already turned the offset.
  physics_backend::ComputeQueryShape(d, t->position(), d.upright ? Quaternion(1, 0, 0, 0) : t->rotation(), q);
  return q.bounds;
}

Rigidbody* Collider::attachedRigidbody() const {
  // The body recorded in the world state wins; without one the hierarchy is searched, and a body
  // that is inactive or disabled doesn't count.
  if (state_ && state_->body) return state_->body->rb;
  if (!gameObject()) return nullptr;
  Rigidbody* rb = gameObject()->GetComponentInParent<Rigidbody>();
  return rb && rb->isActiveAndEnabled() ? rb : nullptr;
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
  ShapeDesc d;
  Describe(d);
  physics_backend::QueryShape q;
  const Transform* t = transform();
  physics_backend::ComputeQueryShape(d, t->position(), d.upright ? Quaternion(1, 0, 0, 0) : t->rotation(), q);
  physics_backend::RayResult r;
  // On a miss, hit keeps its old contents.
  if (!physics_backend::RayQueryShape(q, ray.origin, ray.direction, maxDistance, r)) return false;
  hit = RaycastHit();
  hit.collider = const_cast<Collider*>(this);
  hit.distance = r.t;
  hit.point = ray.GetPoint(r.t);
  hit.normal = r.normal;
  hit.triangleIndex = r.triangle;
  // Stays -1 unless the ray struck a triangle of a mesh.
  hit.submesh = r.triangle >= 0 && q.mesh ? q.mesh->SubmeshOfTriangle(r.triangle) : -1;
  return true;
}

}  // namespace engine
