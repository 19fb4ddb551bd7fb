// Scene queries over Bullet's broadphase tree. Bullet's own rayTest visits every node the whole ray
// crosses; walking the tree front to back and shortening the ray at each hit visits a handful, and the
// leaves are tested exactly against the colliders' own geometry.
#include <algorithm>

#include "engine/physics/backend/RayTree.h"

namespace engine::physics_backend {

namespace {

struct Entry {
  const btDbvtNode* node;
  float t;
};

// The traversal stack, kept between queries so no query allocates. Front-to-back traversal pushes at
// most two entries for each one it pops, so room for two more before each pair of pushes is enough.
class NodeStack {
 public:
  NodeStack() : items_(Buffer()) {
    if (items_.size() < kStart) items_.resize(kStart);
  }
  bool empty() const { return sp_ == 0; }
  // Makes room for two more pushes.
  void Reserve2() {
    if (sp_ + 2 > int(items_.size())) [[unlikely]]
      items_.resize(items_.size() * 2);
  }
  // Pushes e when `keep`; always writes, so a caller need not branch on it.
  void PushIf(const Entry& e, bool keep) {
    items_[size_t(sp_)] = e;
    sp_ += keep;
  }
  void push(const Entry& e) {
    Reserve2();
    PushIf(e, true);
  }
  Entry pop() { return items_[size_t(--sp_)]; }

 private:
  static constexpr size_t kStart = 128;
  static std::vector<Entry>& Buffer() {
    thread_local std::vector<Entry> buffer;
    return buffer;
  }
  std::vector<Entry>& items_;
  int sp_ = 0;
};

// Pushes the children of `n` the ray enters before `best`, the nearer on top so it is visited first and
// shortens the ray for the other. Without branches on which child was hit or which is nearer: those are
// as good as random, and a mispredicted branch costs more than the node test itself.
inline void PushChildren(const btDbvtNode* n, const Ray3& r, float best, NodeStack& stack) {
  const btDbvtNode* a = n->childs[0];
  const btDbvtNode* b = n->childs[1];
  float ta, tb;
  const bool ha = NodeHit(a, r, best, ta);
  const bool hb = NodeHit(b, r, best, tb);
  // b goes first (on top) when only it was hit, or both were and it is strictly nearer.
  const bool bFirst = hb && (!ha || tb < ta);
  const Entry ea{a, ta}, eb{b, tb};
  stack.Reserve2();
  stack.PushIf(bFirst ? ea : eb, bFirst ? ha : hb);
  stack.PushIf(bFirst ? eb : ea, bFirst ? hb : ha);
  // The node on top is popped next: start fetching what its test will read (the tree's nodes lie
  // wherever Bullet allocated them, and waiting on them is most of a query's time).
  if (ha | hb) {
    const btDbvtNode* top = bFirst ? b : a;
    __builtin_prefetch(top->childs[0]);
    __builtin_prefetch(top->childs[1]);
  }
}

}  // namespace

bool World::Raycast(const Vector3& o, const Vector3& d, float maxDistance, int mask, bool triggers,
                    RayResult& out, const ColliderState* ignore) {
  btDbvtBroadphase& bp = impl_->broadphase;
  const Ray3 r(o, d, mask, triggers);
  float best = maxDistance;
  out = RayResult();

  NodeStack stack;
  // Both of the broadphase's trees (moving and resting proxies), farther root first.
  Entry roots[2];
  int nroots = 0;
  for (const btDbvt& set : bp.m_sets) {
    float t;
    if (set.m_root && NodeHit(set.m_root, r, best, t)) roots[nroots++] = {set.m_root, t};
  }
  if (nroots == 2 && roots[1].t > roots[0].t) std::swap(roots[0], roots[1]);
  for (int i = 0; i < nroots; ++i) stack.push(roots[i]);

  auto test = [&](ColliderState* st) {
    if (st == ignore || !Accepts(st, r)) return;
    RayResult h;
    if (RayQueryShape(st->query, o, d, best, h) && Nearer(h.t, st, best, out.state)) {
      best = h.t;
      out = h;
      out.state = st;
    }
  };

  while (!stack.empty()) {
    const Entry e = stack.pop();
    if (e.t > best) continue;  // the ray got shorter since this was pushed
    const btDbvtNode* n = e.node;
    if (n->isleaf()) {
      ForEachCollider(n, test);
      continue;
    }
    PushChildren(n, r, best, stack);
  }
  return out.state != nullptr;
}

void World::RaycastAll(const Vector3& o, const Vector3& d, float maxDistance, int mask, bool triggers,
                       std::vector<RayResult>& out) {
  btDbvtBroadphase& bp = impl_->broadphase;
  const Ray3 r(o, d, mask, triggers);
  out.clear();
  NodeStack stack;
  for (const btDbvt& set : bp.m_sets) {
    float t;
    if (set.m_root && NodeHit(set.m_root, r, maxDistance, t)) stack.push({set.m_root, t});
  }
  auto test = [&](ColliderState* st) {
    if (!Accepts(st, r)) return;
    RayResult h;
    if (RayQueryShape(st->query, o, d, maxDistance, h)) {
      h.state = st;
      out.push_back(h);
    }
  };
  while (!stack.empty()) {
    const btDbvtNode* n = stack.pop().node;
    if (n->isleaf()) {
      ForEachCollider(n, test);
      continue;
    }
    for (const btDbvtNode* c : n->childs) {
      float t;
      if (NodeHit(c, r, maxDistance, t)) stack.push({c, t});
    }
  }
  std::stable_sort(out.begin(), out.end(), [](const RayResult& a, const RayResult& b) { return a.t < b.t; });
}

namespace {

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
  const btCollisionObject* self = nullptr;
  int mask = 0;
  bool triggers = true;
  std::vector<Collider*>* out = nullptr;

  bool needsCollision(btBroadphaseProxy* proxy) const override { return proxy->m_clientObject != self; }

  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                           const btCollisionObjectWrapper* w1, int, int i1) override {
    if (cp.getDistance() > 1e-5f) return 0;  // near, not touching
    const bool selfFirst = w0->getCollisionObject() == self;
    const btCollisionObject* co = (selfFirst ? w1 : w0)->getCollisionObject();
    const int index = selfFirst ? i1 : i0;
    ColliderState* st = nullptr;
    if (co->getUserIndex() == kUserCollider) {
      st = static_cast<ColliderState*>(co->getUserPointer());
    } else if (co->getUserIndex() == kUserBody) {
      const auto& list = static_cast<BodyState*>(co->getUserPointer())->colliders;
      for (ColliderState* cs : list)
        if (cs->childIndex == index) st = cs;
      if (!st && list.size() == 1) st = list[0];
    }
    if (!st || (st->trigger && !triggers)) return 0;
    if (!((mask >> st->collider->gameObject()->layer()) & 1)) return 0;
    if (std::find(out->begin(), out->end(), st->collider) == out->end()) out->push_back(st->collider);
    return 0;
  }
};

}  // namespace

void World::OverlapBox(const Vector3& c, const Vector3& half, const Quaternion& q, int mask, bool triggers,
                       std::vector<Collider*>& out) {
  out.clear();
  const Vector3 h = glm::max(glm::abs(half), Vector3(1e-4f));
  btBoxShape box(ToBt(h));
  box.setMargin(std::min(0.04f, 0.25f * std::min(h.x, std::min(h.y, h.z))));
  btCollisionObject probe;
  probe.setCollisionShape(&box);
  probe.setWorldTransform(btTransform(ToBt(glm::normalize(q)), ToBt(c)));
  OverlapCallback cb;
  cb.self = &probe;
  cb.mask = mask;
  cb.triggers = triggers;
  cb.out = &out;
  impl_->world.contactTest(&probe, cb);
}

}  // namespace engine::physics_backend
