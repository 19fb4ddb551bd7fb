#pragma once
// What the ray queries over Bullet's broadphase tree share: the ray as the node tests want it, the node
// test, the filter and the walk from a leaf to its colliders. Back end only (Bullet's headers).
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/backend/BulletCommon.h"
#include "engine/physics/backend/Geometry.h"

namespace engine::physics_backend {

struct Ray3 : SlabRay {
  Ray3(const Vector3& origin, const Vector3& dir, int m, bool t)
      : SlabRay(origin, dir), d(dir), mask(m), triggers(t) {}
  Vector3 d;
  int mask;
  bool triggers;
};

// Entry distance of the ray into a node's box, if it enters before tmax (the node boxes are nearly the
// whole cost of a query, the shapes behind the leaves a small part). Bullet keeps each bound as four
// floats.
inline bool NodeHit(const btDbvtNode* n, const Ray3& r, float tmax, float& tEnter) {
  return r.Enters(n->volume.Mins().m_floats, n->volume.Maxs().m_floats, tmax, tEnter);
}

inline bool Accepts(const ColliderState* st, int mask, bool triggers) {
  if (st->trigger && !triggers) return false;
  return (mask >> st->collider->gameObject()->layer()) & 1;
}
inline bool Accepts(const ColliderState* st, const Ray3& r) {
  return Accepts(st, r.mask, r.triggers);
}

// Calls fn(ColliderState*) for each collider behind a broadphase leaf.
template <class Fn>
inline void ForEachCollider(const btDbvtNode* leaf, Fn&& fn) {
  auto* proxy = static_cast<const btBroadphaseProxy*>(leaf->data);
  auto* co = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  if (co->getUserIndex() == kUserCollider) {
    fn(static_cast<ColliderState*>(co->getUserPointer()));
  } else if (co->getUserIndex() == kUserBody) {
    for (ColliderState* cs : static_cast<BodyState*>(co->getUserPointer())->colliders) fn(cs);
  }
}

// Whether a hit at t on `st` beats the best so far (at `best`, on `current`). Equal distances go to the
// collider made first, so the answer does not hang on the order the tree is walked in: one ray alone and
// the same ray in a batch name the same collider.
inline bool Nearer(float t, const ColliderState* st, float best, const ColliderState* current) {
  if (t != best) return t < best;
  return !current || st->collider->GetInstanceID() < current->collider->GetInstanceID();
}

}  // namespace engine::physics_backend
