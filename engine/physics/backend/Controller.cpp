// Character controller movement: collide-and-slide of a capsule swept through Bullet's world. Bullet's
// own kinematic controller is unreliable, so only its sweep and contact tests are used here.
#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/backend/BulletCommon.h"

namespace engine::physics_backend {

namespace {

constexpr int kSlideIterations = 4;
constexpr float kTiny = 1e-6f;

bool Blocks(const btCollisionObject* co, const btCollisionObject* self) {
  return co != self && !(co->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE);
}

struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
  const btCollisionObject* self;
  int childIndex = -1;
  SweepCallback(const btVector3& from, const btVector3& to, const btCollisionObject* s)
      : ClosestConvexResultCallback(from, to), self(s) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return Blocks(static_cast<const btCollisionObject*>(proxy->m_clientObject), self);
  }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
    const btVector3 n = normalInWorld
                            ? r.m_hitNormalLocal
                            : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // A surface we are leaving or sliding along does not stop us.
    if (n.dot(m_convexToWorld - m_convexFromWorld) >= 0) return m_closestHitFraction;
    const btScalar f = ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
    childIndex = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    return f;
  }
};

struct SweepHit {
  bool hit = false;
  float dist = 0;
  Vector3 normal{0}, point{0};
  const btCollisionObject* object = nullptr;
  int childIndex = -1;
};

// Pushes out of whatever the capsule overlaps by more than a hair.
struct PenetrationCallback : btCollisionWorld::ContactResultCallback {
  const btCollisionObject* self;
  struct Deepest {
    const btCollisionObject* object;
    btVector3 push;
    float depth;
  };
  std::vector<Deepest> found;
  explicit PenetrationCallback(const btCollisionObject* s) : self(s) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return Blocks(static_cast<const btCollisionObject*>(proxy->m_clientObject), self);
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                           const btCollisionObjectWrapper* w1, int, int) override {
    const float dist = cp.getDistance();
    if (dist >= -1e-4f) return 0;
    // m_normalWorldOnB points from B towards A.
    const bool selfIsA = w0->getCollisionObject() == self;
    const btVector3 push = selfIsA ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
    const btCollisionObject* other = (selfIsA ? w1 : w0)->getCollisionObject();
    for (Deepest& d : found)
      if (d.object == other) {
        if (-dist > d.depth) d = {other, push, -dist};
        return 0;
      }
    found.push_back({other, push, -dist});
    return 0;
  }
};

ColliderState* StateOf(const btCollisionObject* co, int childIndex) {
  if (co->getUserIndex() == kUserCollider) return static_cast<ColliderState*>(co->getUserPointer());
  if (co->getUserIndex() == kUserBody) {
    const auto& list = static_cast<BodyState*>(co->getUserPointer())->colliders;
    for (ColliderState* cs : list)
      if (cs->childIndex == childIndex) return cs;
    return list.empty() ? nullptr : list[0];
  }
  return nullptr;
}

}  // namespace

ControllerMoveResult World::MoveController(CharacterController* cc, ColliderState* st, const Vector3& motion,
                                           bool wasGrounded) {
  ControllerMoveResult res;
  SyncForQuery();  // also applies a new height or radius
  if (!st->inWorld || !st->object) return res;

  btDiscreteDynamicsWorld& w = impl_->world;
  auto* shape = static_cast<btConvexShape*>(st->shape);
  btCollisionObject* self = st->object;
  const float skin = std::clamp(cc->skinWidth, 0.001f, std::max(0.001f, st->desc.radius * 0.5f));
  const float cosSlope = std::cos(glm::radians(std::clamp(cc->slopeLimit, 0.0f, 90.0f)));
  const float stepOffset = std::clamp(cc->stepOffset, 0.0f, 2 * (st->desc.halfSegment + st->desc.radius));

  const Vector3 start = st->query.center;
  Vector3 pos = start;
  const float feet = start.y - st->desc.halfSegment - st->desc.radius;
  // Highest contact met sideways that still counts as ground: a step above the ground we stand on (a skin
  // below the feet), or where the round bottom meets the steepest walkable slope.
  const float stepTop = feet - skin + std::max(stepOffset, st->desc.radius * (1 - cosSlope) + skin) + 0.01f;
  float travelled = 0;

  auto sweep = [&](const Vector3& from, const Vector3& dir, float len) {
    SweepHit h;
    if (len <= 0) return h;
    const btVector3 f = ToBt(from), t = ToBt(from + dir * len);
    SweepCallback cb(f, t, self);
    w.convexSweepTest(shape, btTransform(btQuaternion::getIdentity(), f),
                      btTransform(btQuaternion::getIdentity(), t), cb, 0);
    if (!cb.hasHit()) return h;
    h.hit = true;
    h.dist = cb.m_closestHitFraction * len;
    btVector3 n = cb.m_hitNormalWorld;
    if (n.length2() > 0) n.normalize();
    h.normal = FromBt(n);
    if (glm::dot(h.normal, dir) > 0) h.normal = -h.normal;
    h.point = FromBt(cb.m_hitPointWorld);
    h.object = cb.m_hitCollisionObject;
    h.childIndex = cb.childIndex;
    return h;
  };

  // The capsule's round bottom meets a step's edge at a slant. Whether that edge is something to stand
  // on is told by the surface just beyond it, under the contact.
  auto groundBeyond = [&](const SweepHit& h) {
    Vector3 in(-h.normal.x, 0, -h.normal.z);
    const float l = glm::length(in);
    if (l < 1e-4f || h.normal.y <= 0.05f) return false;
    const Vector3 o = h.point + in / l * 0.02f + Vector3(0, 0.05f, 0);
    RayResult r;
    return Raycast(o, Vector3(0, -1, 0), 0.1f, LayerMask::kAllLayers, false, r, st) && r.normal.y >= cosSlope;
  };

  int flags = 0;
  std::vector<ControllerMoveResult::Contact> contacts;
  auto touch = [&](const SweepHit& h, const Vector3& dir, bool walkable) {
    if (walkable) {
      flags |= CollisionFlags::Below;
    } else if (h.normal.y < -0.5f) {
      flags |= CollisionFlags::Above;
    } else {
      flags |= CollisionFlags::Sides;
    }
    ColliderState* cs = StateOf(h.object, h.childIndex);
    if (!cs) return;
    for (const auto& c : contacts)
      if (c.state == cs) return;  // one report per collider and move
    contacts.push_back({cs, h.point, h.normal, dir, travelled});
  };

  // 1. Out of any overlap left by others moving into us.
  for (int i = 0; i < 4; ++i) {
    self->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(pos)));
    PenetrationCallback pc(self);
    w.contactTest(self, pc);
    if (pc.found.empty()) break;
    btVector3 push(0, 0, 0);
    for (const auto& d : pc.found) push += d.push * (d.depth + 1e-4f);
    pos += FromBt(push);
  }
  const Vector3 afterRecovery = pos;

  // Slides along what it hits; horizontal passes treat steep ground as wall, so walls never lift us.
  auto slide = [&](Vector3& p, Vector3 remaining, bool horizontal, bool* landedSteep) {
    const Vector3 wanted = remaining;
    Vector3 prevN(0);
    for (int i = 0; i < kSlideIterations; ++i) {
      const float len = glm::length(remaining);
      if (len < kTiny) break;
      const Vector3 dir = remaining / len;
      const SweepHit h = sweep(p, dir, len + skin);
      if (!h.hit) {
        p += remaining;
        travelled += len;
        break;
      }
      const float step = std::clamp(h.dist - skin, 0.0f, len);
      p += dir * step;
      travelled += step;
      Vector3 n = h.normal;
      // Ground is walkable when gentle enough (or, landing, an edge with flat ground beyond) and no
      // higher than a step above where we stand: the round bottom would otherwise ride up any edge.
      const bool walkable = (n.y >= cosSlope || (!horizontal && groundBeyond(h))) && h.point.y <= stepTop;
      touch(h, dir, walkable);
      if (!horizontal) {
        if (walkable) break;  // standing: no creeping down gentle slopes
        if (landedSteep && n.y > 0) *landedSteep = true;
      }
      if (horizontal && !walkable) {
        n.y = 0;
        const float l = glm::length(n);
        if (l < 1e-4f) break;
        n /= l;
      }
      Vector3 left = dir * (len - step);
      left -= n * glm::dot(left, n);
      if (i > 0 && glm::dot(left, prevN) < 0) {
        // In a crease between two surfaces: only along their common edge.
        Vector3 crease = glm::cross(prevN, n);
        const float cl = glm::length(crease);
        left = cl > 1e-4f ? crease / cl * glm::dot(left, crease / cl) : Vector3(0);
      }
      if (glm::dot(left, wanted) <= 0) break;  // never slide back against the wish
      remaining = left;
      prevN = n;
    }
  };

  const Vector3 h(motion.x, 0, motion.z);
  const float up = std::max(motion.y, 0.0f), down = std::max(-motion.y, 0.0f);
  const bool canStep = wasGrounded && motion.y <= 0 && glm::length(h) > kTiny && stepOffset > 0;

  auto run = [&](float lift) {
    pos = afterRecovery;
    travelled = 0;
    flags = 0;
    contacts.clear();
    // 2. Up: the wanted rise, or the step lift.
    float lifted = 0;
    const float rise = up + lift;
    if (rise > 0) {
      const SweepHit s = sweep(pos, Vector3(0, 1, 0), rise + skin);
      lifted = s.hit ? std::clamp(s.dist - skin, 0.0f, rise) : rise;
      pos.y += lifted;
      travelled += lifted;
      if (s.hit && up > 0) touch(s, Vector3(0, 1, 0), false);
    }
    const float liftUsed = lift > 0 ? lifted : 0;
    // 3. Along.
    slide(pos, h, true, nullptr);
    // 4. Down: the wanted fall plus the lift, landing on the step when there is one.
    bool steep = false;
    const float drop = down + liftUsed;
    if (drop > 0) slide(pos, Vector3(0, -drop, 0), false, &steep);
    return lift == 0 || !steep;
  };
  // Climbing onto something too steep to stand on is no step: move as if there were no step offset.
  if (!run(canStep ? stepOffset : 0)) run(0);

  res.flags = flags;
  res.contacts = std::move(contacts);
  res.delta = pos - start;

  // The capsule's centre moved by delta; so does the transform.
  Transform* t = st->transform;
  t->SetPosition(t->position() + res.delta);
  UpdatePose(st);
  return res;
}

}  // namespace engine::physics_backend
