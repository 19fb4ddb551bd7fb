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

inline int Enters(const btDbvtNode* n, const SlabPacket& p, __m128 best, __m128& t) {
  return p.Enters(n->volume.Mins().m_floats, n->volume.Maxs().m_floats, best, t);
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
                          bool triggers, RayResult* out, const ColliderState* ignore) {
  count = std::clamp(count, 0, kPacket);
  int lanes = 0;
  alignas(16) float best[4] = {-1, -1, -1, -1};  // an unused lane enters nothing
  for (int i = 0; i < count; ++i) {
    out[i] = RayResult();
    lanes |= 1 << i;
    best[i] = maxDistance;
  }
  if (!lanes) return;
  const SlabPacket p(o, d, count);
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
    const int m = Enters(set.m_root, p, best4, t) & lanes;
    if (!m) continue;
    keys[nroots] = NearestLane(t, m);
    roots[nroots++] = {t, set.m_root, m};
  }
  if (nroots == 2 && keys[1] > keys[0]) std::swap(roots[0], roots[1]);
  for (int i = 0; i < nroots; ++i) push(roots[i]);

  auto test = [&](ColliderState* st, int m) {
    if (st == ignore || !Accepts(st, mask, triggers)) return;
    if (st->query.kind == ShapeKind::Mesh && (m & (m - 1))) {
      // Two rays or more into a mesh: they walk its triangle tree together too.
      RayResult h[kPacket];
      const int got = RayQueryMesh4(st->query, o, d, m, best, h);
      for (int i = 0; i < count; ++i)
        if ((got >> i & 1) && Nearer(h[i].t, st, best[i], out[i].state)) {
          best[i] = h[i].t;
          out[i] = h[i];
          out[i].state = st;
        }
      best4 = _mm_load_ps(best);
      return;
    }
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
    const int ma = Enters(n->childs[0], p, best4, ta) & m;
    const int mb = Enters(n->childs[1], p, best4, tb) & m;
    const Entry4 ea{ta, n->childs[0], ma}, eb{tb, n->childs[1], mb};
    // The nearer child on top, so it is visited first and shortens the rays for the other; pushed
    // without branching on which was entered.
    const bool bFirst = mb && (!ma || NearestLane(tb, mb) < NearestLane(ta, ma));
    if (sp + 2 > stack.size()) [[unlikely]]
      stack.resize(stack.size() * 2);
    stack[sp] = bFirst ? ea : eb;
    sp += (bFirst ? ma : mb) != 0;
    stack[sp] = bFirst ? eb : ea;
    sp += (bFirst ? mb : ma) != 0;
    // The node on top is popped next: start fetching what its test will read.
    if (ma | mb) {
      const btDbvtNode* top = bFirst ? eb.node : ea.node;
      __builtin_prefetch(top->childs[0]);
      __builtin_prefetch(top->childs[1]);
    }
  }
}

#else

void World::RaycastPacket(const Vector3* o, const Vector3* d, int count, float maxDistance, int mask,
                          bool triggers, RayResult* out, const ColliderState* ignore) {
  for (int i = 0; i < std::clamp(count, 0, kPacket); ++i)
    Raycast(o[i], d[i], maxDistance, mask, triggers, out[i], ignore);
}

#endif

}  // namespace engine::physics_backend
