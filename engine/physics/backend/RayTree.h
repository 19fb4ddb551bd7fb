#pragma once
// What the ray queries over Bullet's broadphase tree share: the ray as the node tests want it, the node
// test, the filter and the walk from a leaf to its colliders. Back end only (Bullet's headers).
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/backend/BulletCommon.h"
#include "engine/physics/backend/Geometry.h"

namespace engine::physics_backend {

struct Ray3 {
  Ray3(const Vector3& origin, const Vector3& dir, int m, bool t)
      : o(origin), d(dir), inv(SafeInverse(dir)), mask(m), triggers(t) {
#if defined(__SSE2__)
    o4 = _mm_setr_ps(o.x, o.y, o.z, 0);
    inv4 = _mm_setr_ps(inv.x, inv.y, inv.z, 0);
#endif
  }
  Vector3 o, d, inv;
#if defined(__SSE2__)
  __m128 o4, inv4;  // the same in four lanes, the last one unused
#endif
  int mask;
  bool triggers;
};

// Entry distance of the ray into a node's box, if it enters before tmax: the slab test on all three
// axes at once (the node boxes are nearly the whole cost of a query, the shapes behind the leaves a
// small part). Bullet keeps each bound as four floats.
inline bool NodeHit(const btDbvtNode* n, const Ray3& r, float tmax, float& tEnter) {
#if defined(__SSE2__)
  const __m128 xyz = _mm_castsi128_ps(_mm_setr_epi32(-1, -1, -1, 0));
  const __m128 a = _mm_mul_ps(_mm_sub_ps(_mm_loadu_ps(n->volume.Mins().m_floats), r.o4), r.inv4);
  const __m128 b = _mm_mul_ps(_mm_sub_ps(_mm_loadu_ps(n->volume.Maxs().m_floats), r.o4), r.inv4);
  // The fourth lane: 0 for the entry (a ray starts at 0), tmax for the exit.
  __m128 lo = _mm_and_ps(_mm_min_ps(a, b), xyz);
  __m128 hi = _mm_or_ps(_mm_and_ps(_mm_max_ps(a, b), xyz), _mm_andnot_ps(xyz, _mm_set1_ps(tmax)));
  lo = _mm_max_ps(lo, _mm_shuffle_ps(lo, lo, _MM_SHUFFLE(1, 0, 3, 2)));
  lo = _mm_max_ps(lo, _mm_shuffle_ps(lo, lo, _MM_SHUFFLE(2, 3, 0, 1)));
  hi = _mm_min_ps(hi, _mm_shuffle_ps(hi, hi, _MM_SHUFFLE(1, 0, 3, 2)));
  hi = _mm_min_ps(hi, _mm_shuffle_ps(hi, hi, _MM_SHUFFLE(2, 3, 0, 1)));
  tEnter = _mm_cvtss_f32(lo);
  return tEnter <= _mm_cvtss_f32(hi);
#else
  return RayEntersBox(r.o, r.inv, n->volume.Mins().m_floats, n->volume.Maxs().m_floats, tmax, tEnter);
#endif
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
