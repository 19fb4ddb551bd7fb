// Filing static colliders in Bullet's broadphase. Bullet files a proxy by inserting it into the tree of
// moving proxies, colliding it with both trees, then (at the first box update, which adds the contact
// margin) moving and colliding it again; the next steps move it, one insert at a time, into the tree of
// resting proxies. Per collider that is a few walks down trees of every collider, which made loads and
// streaming slow down with the world's size. Statics never pair with statics, so here they go in with
// their margin and without colliding; the few moving bodies then look for what joined around them.
#include <algorithm>
#include <new>

#include "engine/physics/backend/BulletCommon.h"

namespace engine::physics_backend {

namespace {

// Below this many, each joins Bullet's tree of moving proxies as it would by itself (cheap: that tree
// holds only what moved lately) and moves to the resting tree in a later step.
constexpr size_t kBatch = 64;

// Pairs of one moving proxy with every leaf its box touches (Bullet's cache drops those its filters
// refuse and keeps the ones it has).
struct PairWithLeaves : btDbvt::ICollide {
  btOverlappingPairCache* cache = nullptr;
  btBroadphaseProxy* proxy = nullptr;
  void Process(const btDbvtNode* leaf) override {
    auto* other = static_cast<btBroadphaseProxy*>(leaf->data);
    if (other != proxy) cache->addOverlappingPair(proxy, other);
  }
};

// Nodes as Bullet makes them (it frees them with btAlignedFree).
btDbvtNode* NewNode() {
  auto* n = new (btAlignedAlloc(sizeof(btDbvtNode), 16)) btDbvtNode();
  n->parent = nullptr;
  n->childs[0] = n->childs[1] = nullptr;
  return n;
}

// A balanced tree over the leaves, neighbours in the list paired first (colliders a level lists side by
// side mostly stand side by side); World::SettleTree then rebuilds the whole tree top-down.
btDbvtNode* PairUp(std::vector<btDbvtNode*>& level) {
  while (level.size() > 1) {
    size_t out = 0;
    for (size_t i = 0; i + 1 < level.size(); i += 2) {
      btDbvtNode* n = NewNode();
      n->childs[0] = level[i];
      n->childs[1] = level[i + 1];
      level[i]->parent = level[i + 1]->parent = n;
      Merge(level[i]->volume, level[i + 1]->volume, n->volume);
      level[out++] = n;
    }
    if (level.size() % 2) level[out++] = level.back();
    level.resize(out);
  }
  return level.front();
}

// Bullet's list of the proxies of one stage.
void ListAppend(btDbvtProxy* item, btDbvtProxy*& list) {
  item->links[0] = nullptr;
  item->links[1] = list;
  if (list) list->links[0] = item;
  list = item;
}

}  // namespace

void World::JoinPendingStatics() {
  if (pendingStatics_.empty()) return;
  btDbvtBroadphase& bp = impl_->broadphase;
  btCollisionObjectArray& objects = impl_->world.getCollisionObjectArray();
  const btVector3 margin(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
  constexpr int kGroup = btBroadphaseProxy::StaticFilter;
  constexpr int kMask = btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter;
  const bool batch = pendingStatics_.size() > kBatch;
  std::vector<btDbvtNode*> leaves;
  if (batch) leaves.reserve(pendingStatics_.size());
  const bool deferred = bp.m_deferedcollide;
  bp.m_deferedcollide = true;  // no collision at insertion
  for (ColliderState* st : pendingStatics_) {
    st->pendingIndex = -1;
    btCollisionObject* o = st->object;
    btVector3 lo, hi;
    o->getCollisionShape()->getAabb(o->getWorldTransform(), lo, hi);
    lo -= margin;
    hi += margin;
    o->setWorldArrayIndex(objects.size());
    objects.push_back(o);
    if (!batch) {
      o->setBroadphaseHandle(bp.createProxy(lo, hi, o->getCollisionShape()->getShapeType(), o, kGroup, kMask,
                                            impl_->world.getDispatcher()));
      continue;
    }
    // Straight into the resting tree, as Bullet's step would move it there.
    auto* proxy = new (btAlignedAlloc(sizeof(btDbvtProxy), 16)) btDbvtProxy(lo, hi, o, kGroup, kMask);
    proxy->m_uniqueId = ++bp.m_gid;
    proxy->stage = btDbvtBroadphase::STAGECOUNT;
    ListAppend(proxy, bp.m_stageRoots[btDbvtBroadphase::STAGECOUNT]);
    btDbvtNode* leaf = NewNode();
    leaf->volume = btDbvtVolume::FromMM(lo, hi);
    leaf->data = proxy;
    proxy->leaf = leaf;
    leaves.push_back(leaf);
    o->setBroadphaseHandle(proxy);
  }
  bp.m_deferedcollide = deferred;
  if (batch) {
    btDbvt& rest = bp.m_sets[1];
    rest.m_leaves += int(leaves.size());
    btDbvtNode* added = PairUp(leaves);
    if (!rest.m_root) {
      rest.m_root = added;
    } else {
      btDbvtNode* root = NewNode();
      root->childs[0] = rest.m_root;
      root->childs[1] = added;
      rest.m_root->parent = added->parent = root;
      Merge(rest.m_root->volume, added->volume, root->volume);
      rest.m_root = root;
    }
  }
  pendingStatics_.clear();
  PairWithLeaves pairs;
  pairs.cache = bp.getOverlappingPairCache();
  for (BodyState* b : bodies_) {
    auto* proxy = static_cast<btDbvtProxy*>(b->body->getBroadphaseHandle());
    if (!proxy || b->body->isStaticOrKinematicObject()) continue;
    pairs.proxy = proxy;
    for (btDbvt& set : bp.m_sets) set.collideTV(set.m_root, proxy->leaf->volume, pairs);
  }
}

}  // namespace engine::physics_backend
