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

// One move of one capsule: the sweeps, the slide along what it hits and what it touched on the way.
class Mover {
 public:
  Mover(World& world, btDiscreteDynamicsWorld& w, CharacterController* cc, ColliderState* st)
      : world_(world), w_(w), st_(st), shape_(static_cast<btConvexShape*>(st->shape)), self_(st->object) {
    skin_ = std::clamp(cc->skinWidth, 0.001f, std::max(0.001f, st->desc.radius * 0.5f));
    cosSlope_ = std::cos(glm::radians(std::clamp(cc->slopeLimit, 0.0f, 90.0f)));
    stepOffset_ = std::clamp(cc->stepOffset, 0.0f, 2 * (st->desc.halfSegment + st->desc.radius));
    const float feet = st->query.center.y - st->desc.halfSegment - st->desc.radius;
    // Highest contact met sideways that still counts as ground: a step above the ground we stand on (a
    // skin below the feet), or where the round bottom meets the steepest walkable slope.
    stepTop_ = feet - skin_ + std::max(stepOffset_, st->desc.radius * (1 - cosSlope_) + skin_) + 0.01f;
  }

  // Out of any overlap left by others moving into us; the place every attempt starts from.
  void Recover(Vector3 pos) {
    for (int i = 0; i < 4; ++i) {
      self_->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(pos)));
      PenetrationCallback pc(self_);
      w_.contactTest(self_, pc);
      if (pc.found.empty()) break;
      btVector3 push(0, 0, 0);
      for (const auto& d : pc.found) push += d.push * (d.depth + 1e-4f);
      pos += FromBt(push);
    }
    afterRecovery_ = pos;
  }

  // The whole move: a step up over an edge when walking on the ground, else (or when the step would land
  // on something too steep to stand on) as if there were no step offset.
  void Move(const Vector3& motion, bool wasGrounded) {
    const Vector3 h(motion.x, 0, motion.z);
    const bool canStep = wasGrounded && motion.y <= 0 && glm::length(h) > kTiny && stepOffset_ > 0;
    if (!Attempt(motion, canStep ? stepOffset_ : 0)) Attempt(motion, 0);
  }

  Vector3 pos{0};
  int flags = 0;
  std::vector<ControllerMoveResult::Contact> contacts;

 private:
  SweepHit Sweep(const Vector3& from, const Vector3& dir, float len) const {
    SweepHit h;
    if (len <= 0) return h;
    const btVector3 f = ToBt(from), t = ToBt(from + dir * len);
    SweepCallback cb(f, t, self_);
    w_.convexSweepTest(shape_, btTransform(btQuaternion::getIdentity(), f),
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
  }

  // The capsule's round bottom meets a step's edge at a slant. Whether that edge is something to stand
  // on is told by the surface just beyond it, under the contact.
  bool GroundBeyond(const SweepHit& h) const {
    Vector3 in(-h.normal.x, 0, -h.normal.z);
    const float l = glm::length(in);
    if (l < 1e-4f || h.normal.y <= 0.05f) return false;
    const Vector3 o = h.point + in / l * 0.02f + Vector3(0, 0.05f, 0);
    RayResult r;
    return world_.Raycast(o, Vector3(0, -1, 0), 0.1f, LayerMask::kAllLayers, false, r, st_) &&
           r.normal.y >= cosSlope_;
  }

  void Touch(const SweepHit& h, const Vector3& dir, bool walkable) {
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
    contacts.push_back({cs, h.point, h.normal, dir, travelled_});
  }

  // Slides along what it hits; horizontal passes treat steep ground as wall, so walls never lift us.
  void Slide(Vector3 remaining, bool horizontal, bool* landedSteep) {
    const Vector3 wanted = remaining;
    Vector3 prevN(0);
    for (int i = 0; i < kSlideIterations; ++i) {
      const float len = glm::length(remaining);
      if (len < kTiny) break;
      const Vector3 dir = remaining / len;
      const SweepHit h = Sweep(pos, dir, len + skin_);
      if (!h.hit) {
        pos += remaining;
        travelled_ += len;
        break;
      }
      const float step = std::clamp(h.dist - skin_, 0.0f, len);
      pos += dir * step;
      travelled_ += step;
      Vector3 n = h.normal;
      // Ground is walkable when gentle enough (or, landing, an edge with flat ground beyond) and no
      // higher than a step above where we stand: the round bottom would otherwise ride up any edge.
      const bool walkable = (n.y >= cosSlope_ || (!horizontal && GroundBeyond(h))) && h.point.y <= stepTop_;
      Touch(h, dir, walkable);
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
      if (!SlideOn(dir * (len - step), n, wanted, i > 0 ? &prevN : nullptr, remaining)) break;
      prevN = n;
    }
  }

  // What is left of a move after meeting a surface of normal n: along it, and in a crease between it and
  // the surface met before, only along their common edge. False when nothing of the wish is left.
  static bool SlideOn(Vector3 left, const Vector3& n, const Vector3& wanted, const Vector3* prevN,
                      Vector3& remaining) {
    left -= n * glm::dot(left, n);
    if (prevN && glm::dot(left, *prevN) < 0) {
      Vector3 crease = glm::cross(*prevN, n);
      const float cl = glm::length(crease);
      left = cl > 1e-4f ? crease / cl * glm::dot(left, crease / cl) : Vector3(0);
    }
    if (glm::dot(left, wanted) <= 0) return false;  // never slide back against the wish
    remaining = left;
    return true;
  }

  // Up (the wanted rise, or the step lift), along, then down (the wanted fall plus the lift, landing on
  // the step when there is one). False when a step lift landed on ground too steep to stand on.
  bool Attempt(const Vector3& motion, float lift) {
    pos = afterRecovery_;
    travelled_ = 0;
    flags = 0;
    contacts.clear();
    const float up = std::max(motion.y, 0.0f), down = std::max(-motion.y, 0.0f);
    float lifted = 0;
    const float rise = up + lift;
    if (rise > 0) {
      const SweepHit s = Sweep(pos, Vector3(0, 1, 0), rise + skin_);
      lifted = s.hit ? std::clamp(s.dist - skin_, 0.0f, rise) : rise;
      pos.y += lifted;
      travelled_ += lifted;
      if (s.hit && up > 0) Touch(s, Vector3(0, 1, 0), false);
    }
    const float liftUsed = lift > 0 ? lifted : 0;
    Slide(Vector3(motion.x, 0, motion.z), true, nullptr);
    bool steep = false;
    const float drop = down + liftUsed;
    if (drop > 0) Slide(Vector3(0, -drop, 0), false, &steep);
    return lift == 0 || !steep;
  }

  World& world_;
  btDiscreteDynamicsWorld& w_;
  ColliderState* st_;
  btConvexShape* shape_;
  btCollisionObject* self_;
  float skin_ = 0, cosSlope_ = 0, stepOffset_ = 0, stepTop_ = 0;
  Vector3 afterRecovery_{0};
  float travelled_ = 0;
};

}  // namespace

ControllerMoveResult World::MoveController(CharacterController* cc, ColliderState* st, const Vector3& motion,
                                           bool wasGrounded) {
  ControllerMoveResult res;
  SyncForQuery();  // also applies a new height or radius
  if (!st->inWorld || !st->object) return res;

  const Vector3 start = st->query.center;
  Mover m(*this, impl_->world, cc, st);
  m.Recover(start);
  m.Move(motion, wasGrounded);
  res.flags = m.flags;
  res.contacts = std::move(m.contacts);
  res.delta = m.pos - start;

  // The capsule's centre moved by delta; so does the transform.
  Transform* t = st->transform;
  t->SetPosition(t->position() + res.delta);
  UpdatePose(st);
  return res;
}

}  // namespace engine::physics_backend
