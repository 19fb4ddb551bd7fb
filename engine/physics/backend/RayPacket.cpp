// Rays cast four at a time: one walk down the broadphase tree for the four, each node tested against
// all of them at once in the four lanes of one register. Each ray keeps its own nearest hit and its own
// shortened length, so every answer is the one a single Raycast gives; the walk only stops going down a
// node once no ray of the four still wants it.
#include <algorithm>
#include <limits>
#include <vector>

#include "engine/physics/backend/RayTree.h"

namespace engine::physics_backend {

#if defined(__SSE2__)

namespace {

struct Packet {
  __m128 ox, oy, oz, ix, iy, iz;  // origins and inverse directions, a ray a lane
};

// Entry distances of the four rays into a node's box (the slab test of NodeHit, lane by lane, with the
// same arithmetic), and the mask of the lanes that enter it before their `best`.
inline int NodeHit4(const btDbvtNode* n, const Packet& p, __m128 best, __m128& tEnter) {
  const float* mn = n->volume.Mins().m_floats;
  const float* mx = n->volume.Maxs().m_floats;
  const __m128 ax = _mm_mul_ps(_mm_sub_ps(_mm_set1_ps(mn[0]), p.ox), p.ix);
  const __m128 bx = _mm_mul_ps(_mm_sub_ps(_mm_set1_ps(mx[0]), p.ox), p.ix);
  const __m128 ay = _mm_mul_ps(_mm_sub_ps(_mm_set1_ps(mn[1]), p.oy), p.iy);
  const __m128 by = _mm_mul_ps(_mm_sub_ps(_mm_set1_ps(mx[1]), p.oy), p.iy);
  const __m128 az = _mm_mul_ps(_mm_sub_ps(_mm_set1_ps(mn[2]), p.oz), p.iz);
  const __m128 bz = _mm_mul_ps(_mm_sub_ps(_mm_set1_ps(mx[2]), p.oz), p.iz);
  const __m128 lo = _mm_max_ps(_mm_max_ps(_mm_setzero_ps(), _mm_min_ps(ax, bx)),
                               _mm_max_ps(_mm_min_ps(ay, by), _mm_min_ps(az, bz)));
  const __m128 hi =
      _mm_min_ps(_mm_min_ps(best, _mm_max_ps(ax, bx)), _mm_min_ps(_mm_max_ps(ay, by), _mm_max_ps(az, bz)));
  tEnter = lo;
  return _mm_movemask_ps(_mm_cmple_ps(lo, hi));
}

// The nearest entry among the lanes in `mask` (not empty): what orders a node against its sibling.
inline float NearestOf(__m128 t, int mask) {
  alignas(16) float v[4];
  _mm_store_ps(v, t);
  float k = std::numeric_limits<float>::infinity();
  for (int i = 0; i < 4; ++i)
    if (mask >> i & 1) k = std::min(k, v[i]);
  return k;
}

struct Entry4 {
  __m128 t;  // entry distance of each lane
  const btDbvtNode* node;
  int mask;  // lanes that entered the node
};

std::vector<Entry4>& StackBuffer() {
  thread_local std::vector<Entry4> buffer(128);
  return buffer;
}

}  // namespace

void World::RaycastPacket(const Vector3* o, const Vector3* d, int count, float maxDistance, int mask,
                          bool triggers, RayResult* out) {
  count = std::clamp(count, 0, kPacket);
  int lanes = 0;
  alignas(16) float org[3][4] = {}, inv[3][4] = {}, best[4];
  for (int i = 0; i < kPacket; ++i) {
    best[i] = -1;  // an unused lane enters nothing
    if (i >= count) continue;
    out[i] = RayResult();
    lanes |= 1 << i;
    best[i] = maxDistance;
    const Vector3 v = SafeInverse(d[i]);
    for (int a = 0; a < 3; ++a) {
      org[a][i] = o[i][a];
      inv[a][i] = v[a];
    }
  }
  if (!lanes) return;
  const Packet p{_mm_load_ps(org[0]), _mm_load_ps(org[1]), _mm_load_ps(org[2]),
                 _mm_load_ps(inv[0]), _mm_load_ps(inv[1]), _mm_load_ps(inv[2])};
  __m128 best4 = _mm_load_ps(best);

  std::vector<Entry4>& stack = StackBuffer();
  size_t sp = 0;
  auto push = [&](const Entry4& e) {
    if (sp == stack.size()) [[unlikely]]
      stack.resize(stack.size() * 2);
    stack[sp++] = e;
  };
  // Both of the broadphase's trees, the farther root first.
  Entry4 roots[2];
  float keys[2];
  int nroots = 0;
  for (const btDbvt& set : impl_->broadphase.m_sets) {
    if (!set.m_root) continue;
    __m128 t;
    const int m = NodeHit4(set.m_root, p, best4, t) & lanes;
    if (!m) continue;
    keys[nroots] = NearestOf(t, m);
    roots[nroots++] = {t, set.m_root, m};
  }
  if (nroots == 2 && keys[1] > keys[0]) std::swap(roots[0], roots[1]);
  for (int i = 0; i < nroots; ++i) push(roots[i]);

  auto test = [&](ColliderState* st, int m) {
    if (!Accepts(st, mask, triggers)) return;
    for (int i = 0; i < count; ++i) {
      if (!(m >> i & 1)) continue;
      RayResult h;
      if (RayQueryShape(st->query, o[i], d[i], best[i], h) && Nearer(h.t, st, best[i], out[i].state)) {
        best[i] = h.t;
        out[i] = h;
        out[i].state = st;
      }
    }
    best4 = _mm_load_ps(best);
  };

  while (sp > 0) {
    const Entry4 e = stack[--sp];
    // Only the lanes that still reach the node: the others got shorter since it was pushed.
    const int m = e.mask & _mm_movemask_ps(_mm_cmple_ps(e.t, best4));
    if (!m) continue;
    const btDbvtNode* n = e.node;
    if (n->isleaf()) {
      ForEachCollider(n, [&](ColliderState* st) { test(st, m); });
      continue;
    }
    __m128 ta, tb;
    const int ma = NodeHit4(n->childs[0], p, best4, ta) & m;
    const int mb = NodeHit4(n->childs[1], p, best4, tb) & m;
    const Entry4 ea{ta, n->childs[0], ma}, eb{tb, n->childs[1], mb};
    // The nearer child on top, so it is visited first and shortens the rays for the other.
    if (ma && mb) {
      if (NearestOf(tb, mb) < NearestOf(ta, ma)) {
        push(ea);
        push(eb);
      } else {
        push(eb);
        push(ea);
      }
    } else if (ma) {
      push(ea);
    } else if (mb) {
      push(eb);
    }
  }
}

#else

void World::RaycastPacket(const Vector3* o, const Vector3* d, int count, float maxDistance, int mask,
                          bool triggers, RayResult* out) {
  for (int i = 0; i < std::clamp(count, 0, kPacket); ++i) Raycast(o[i], d[i], maxDistance, mask, triggers, out[i]);
}

#endif

}  // namespace engine::physics_backend
