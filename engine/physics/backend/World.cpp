/*
 * Mirrors the scene's colliders, bodies and joints into Bullet and copies simulated poses back. An
 * entering collider gets a Bullet shape and a query shape, then becomes either a child of a body's
 * compound or a standalone object. Later changes are noticed through transform stamps and dirty
 * flags, and SyncAll works them off in a fixed order: bodies, dirty colliders, moved colliders,
 * joints, waiting statics, tree. A query's sync skips the check of public body fields and joints;
 * Step does the full one, simulates, and writes back the poses of awake, non-kinematic bodies.
 * States store their own places in the lists and the compound, so every removal must keep those
 * indices right.
 */
#include "engine/physics/backend/World.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <BulletDynamics/ConstraintSolver/btFixedConstraint.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <concepts>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TriangleMesh.h"
#include "engine/physics/backend/BulletCommon.h"
#include "engine/physics/backend/Geometry.h"

namespace engine::physics_backend {

namespace {

// Null before the first Get and after Destroy. It still points at the world while the destructor
// runs, since Destroy clears it only after the delete.
World* gWorld = nullptr;

// Bullet's triangles of one TriangleMesh, made once and shared by every collider using it. It copies
// the data so that TriangleMesh::Set cannot pull it from under a shape still in use.
struct MeshCache {
  // The array points into these two vectors and the shape points at the array, so the vectors must
  // not change once the array is made. Members are destroyed in reverse order, the shape first.
  std::vector<btScalar> vertices;
  std::vector<int> indices;
  std::unique_ptr<btTriangleIndexVertexArray> array;
  std::unique_ptr<btConcaveShape> shape;
};

std::shared_ptr<MeshCache> MeshCacheOf(const TriangleMesh& mesh) {
  // The cache sits in the mesh's own slot, and each collider built from it holds a reference too,
  // so it lives as long as its longest user.
  auto& slot = mesh.backendCache();
  if (slot) return std::static_pointer_cast<MeshCache>(slot);
  auto c = std::make_shared<MeshCache>();
  for (const Vector3& v : mesh.vertices()) c->vertices.insert(c->vertices.end(), {v.x, v.y, v.z});
  const auto& idx = mesh.indices();
  const size_t nv = mesh.vertices().size();
  // Writing t + 2 < size keeps an empty list from wrapping below zero and ignores an incomplete
  // last triple: 8 indices give triangles at 0 and 3. A triple that names a vertex out of range is
  // dropped whole.
  for (size_t t = 0; t + 2 < idx.size(); t += 3)
    if (idx[t] < nv && idx[t + 1] < nv && idx[t + 2] < nv)
      c->indices.insert(c->indices.end(), {int(idx[t]), int(idx[t + 1]), int(idx[t + 2])});
  // With no usable triangle an empty shape is cached. The dynamic_cast in BuildShape then fails,
  // and the collider gets an empty shape of its own.
  if (c->indices.empty()) {
    c->shape = std::make_unique<btEmptyShape>();
  } else {
    // Strides are in bytes: three ints per triangle and three scalars per vertex, packed without
    // padding.
    c->array = std::make_unique<btTriangleIndexVertexArray>(int(c->indices.size() / 3), c->indices.data(),
                                                            int(3 * sizeof(int)), int(nv), c->vertices.data(),
                                                            int(3 * sizeof(btScalar)));
    // The two flags ask for quantized boxes and for the tree to be built right away.
    c->shape = std::make_unique<btBvhTriangleMeshShape>(c->array.get(), true, true);
  }
  slot = c;
  return c;
}

// Compares squared lengths with e * e to spare the square roots. A shift of 2e-6 gives 4e-12
// against 1e-12, so it counts as moved.
bool Near(const btTransform& a, const btTransform& b) {
  const float e = 1e-6f;
  if ((a.getOrigin() - b.getOrigin()).length2() > e * e) return false;
  const btMatrix3x3 &ma = a.getBasis(), &mb = b.getBasis();
  for (int i = 0; i < 3; ++i)
    if ((ma[i] - mb[i]).length2() > e * e) return false;
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------

World::World() : impl_(std::make_unique<Impl>(bodies_)) {
  impl_->world.setGravity(ToBt(gravity_));
  // Static colliders sleep; only what moves needs its box refreshed each step.
  impl_->world.setForceUpdateAllAabbs(false);
}

World::~World() {
  // Joints go first because their constraints refer to bodies, then colliders, then the bodies
  // themselves. The states are only marked as out of the world; they are released separately
  // through Free, which needs no world.
  for (JointState* j : joints_) {
    DropConstraint(j);
    j->inWorld = false;
    j->listIndex = -1;
  }
  // Neither DetachFromBody nor RemoveStandalone alters colliders_, so the loop can run over the
  // list directly.
  for (ColliderState* c : colliders_) {
    if (c->body) {
      DetachFromBody(c);
    } else {
      RemoveStandalone(c);
    }
    c->inWorld = false;
    c->listIndex = -1;
  }
  for (BodyState* b : bodies_) {
    impl_->world.removeRigidBody(b->body);
    b->inWorld = false;
    b->listIndex = -1;
  }
}

World& World::Get() {
  if (!gWorld) gWorld = new World();
  return *gWorld;
}
// Unlike Get, this does not make a world, so a component going away at exit does not bring one
// back.
World* World::Peek() {
  return gWorld;
}
void World::Destroy() {
  delete gWorld;
  gWorld = nullptr;
}

void World::SetGravity(const Vector3& g) {
  gravity_ = g;
  impl_->world.setGravity(ToBt(g));
  // Gravity is held per body in Bullet, so each body is given its own value, zero where its
  // gravity is off. Waking them lets a sleeping body respond to the change.
  for (BodyState* b : bodies_) {
    b->body->setGravity(b->gravity ? ToBt(g) : btVector3(0, 0, 0));
    b->body->activate(true);
  }
}

// ---------------------------------------------------------------------------------------------------
// Colliders

static btTransform ShapePose(const ShapeDesc& d, const Vector3& pos, const Quaternion& rot) {
  // Mesh vertices are already in the transform's frame, so no offset applies. For the rest the
  // offset turns with the object: offset (0,1,0) at position (5,0,0), turned 90 degrees about z,
  // lands at (4,0,0).
  if (d.kind == ShapeKind::Mesh) return btTransform(ToBt(rot), ToBt(pos));
  return btTransform(ToBt(rot), ToBt(pos + rot * d.offset));
}

static Quaternion PoseRotation(const ColliderState* st) {
  // An upright shape ignores its transform's rotation and takes the identity, written with w
  // first.
  return st->desc.upright ? Quaternion(1, 0, 0, 0) : st->transform->rotation();
}

void World::BuildShape(ColliderState* st) {
  // The old shape is freed at once, so nothing in the world may still be using it. Enter builds
  // before it attaches, and Refresh leaves the world first.
  delete st->shape;
  st->shape = nullptr;
  // Released after the shape above, which may wrap the cached triangles.
  st->meshCache.reset();
  st->meshRef.reset();
  const ShapeDesc& d = st->desc;
  switch (d.kind) {
    case ShapeKind::Box: {
      const Vector3 h = glm::max(d.half, Vector3(1e-4f));
      auto* box = new btBoxShape(ToBt(h));
      // Bullet counts a box's margin inside its half extents, so the margin must stay below the
      // thinnest one. Half extents of (0.5, 0.5, 0.02) give 0.005; a half-unit cube gets the full
      // 0.04.
      box->setMargin(std::min(0.04f, 0.25f * std::min(h.x, std::min(h.y, h.z))));
      st->shape = box;
      break;
    }
    case ShapeKind::Sphere:
      st->shape = new btSphereShape(std::max(d.radius, 1e-4f));
      break;
    case ShapeKind::Capsule: {
      // Bullet takes the distance between the cap centres, not the full height: radius 0.5 with
      // halfSegment 0.5 gives h = 1 and a capsule 2 tall. Any axis other than 0 or 2 means y.
      const float r = std::max(d.radius, 1e-4f), h = 2 * d.halfSegment;
      if (d.axis == 0) {
        st->shape = new btCapsuleShapeX(r, h);
      } else if (d.axis == 2) {
        st->shape = new btCapsuleShapeZ(r, h);
      } else {
        st->shape = new btCapsuleShape(r, h);
      }
      break;
    }
    case ShapeKind::Mesh: {
      auto* mc = static_cast<MeshCollider*>(st->collider);
      // Kept even if the mesh is empty, because Enter and Refresh compare it with the collider's
      // current mesh to notice a swap.
      st->meshRef = mc->sharedMesh();
      if (!st->meshRef || st->meshRef->triangleCount() == 0) {
        st->shape = new btEmptyShape();
        break;
      }
      if (d.convex) {
        const auto& v = st->meshRef->vertices();
        auto* hull = new btConvexHullShape();
        // Passing false puts off the box calculation, which would otherwise be repeated for each
        // point; it is done once after the loop.
        for (const Vector3& p : v) hull->addPoint(ToBt(p), false);
        hull->recalcLocalAabb();
        hull->setLocalScaling(ToBt(d.scale));
        st->shape = hull;
        break;
      }
      auto cache = MeshCacheOf(*st->meshRef);
      st->meshCache = cache;
      // The cached shape is shared between colliders of different scales, so the scale goes on a
      // wrapper owned by this collider, while meshCache keeps the wrapped shape alive.
      if (auto* bvh = dynamic_cast<btBvhTriangleMeshShape*>(cache->shape.get())) {
        st->shape = new btScaledBvhTriangleMeshShape(bvh, ToBt(d.scale));
      } else {
        st->shape = new btEmptyShape();
      }
      break;
    }
    case ShapeKind::None:
      st->shape = new btEmptyShape();
      break;
  }
}

void World::AddStandalone(ColliderState* st) {
  // The object is made once and reused on later entries. Its user pointer and index are how a ray
  // that reaches a broadphase leaf finds its way back to the collider.
  if (!st->object) {
    st->object = new btCollisionObject();
    st->object->setUserPointer(st);
    st->object->setUserIndex(kUserCollider);
  }
  btCollisionObject* o = st->object;
  o->setCollisionShape(st->shape);
  int flags = st->isController ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  if (st->trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  o->setCollisionFlags(flags);
  const btTransform pose = ShapePose(st->desc, st->transform->position(), PoseRotation(st));
  o->setWorldTransform(pose);
  o->setInterpolationWorldTransform(pose);
  if (st->isController) {
    o->forceActivationState(DISABLE_DEACTIVATION);
    // The mask is every group except static and kinematic, so controllers form no pairs with level
    // geometry or with each other in Bullet.
    impl_->world.addCollisionObject(o, btBroadphaseProxy::KinematicFilter,
                                    btBroadphaseProxy::AllFilter ^ (btBroadphaseProxy::StaticFilter |
                                                                    btBroadphaseProxy::KinematicFilter));
    // Adding takes the shape's tight box; every later move adds Bullet's contact margin. The same margin
    // from the start, so a ray grazing a shape finds it however the shape got there.
    impl_->world.updateSingleAabb(o);
    return;
  }
  // The object is only queued here and has no broadphase handle yet; SyncAll files the queue near
  // its end.
  o->forceActivationState(ISLAND_SLEEPING);
  st->pendingIndex = int(pendingStatics_.size());
  pendingStatics_.push_back(st);
}

void World::RemoveStandalone(ColliderState* st) {
  // Still waiting, so Bullet does not know the object and leaving the queue is enough. The last
  // entry fills the gap. The index is reset to -1 last because st may itself be that last entry.
  if (const int i = st->pendingIndex; i >= 0) {
    pendingStatics_[size_t(i)] = pendingStatics_.back();
    pendingStatics_[size_t(i)]->pendingIndex = i;
    pendingStatics_.pop_back();
    st->pendingIndex = -1;
    return;
  }
  // A broadphase handle shows that the object is in Bullet's world; without one there is nothing
  // to remove.
  if (st->object && st->object->getBroadphaseHandle()) impl_->world.removeCollisionObject(st->object);
}

static btTransform ChildPose(const ColliderState* st, const BodyState* body) {
  if (st->transform == body->transform) {
    // Same object: the offset alone, free of any rounding through world space.
    if (st->desc.kind == ShapeKind::Mesh) return btTransform::getIdentity();
    btTransform t = btTransform::getIdentity();
    t.setOrigin(ToBt(st->desc.offset));
    return t;
  }
  // World pose taken into the body's frame: with an unrotated body at (10,0,0), a collider at
  // (12,0,0) gets the child origin (2,0,0).
  const btTransform bodyPose(ToBt(body->transform->rotation()), ToBt(body->transform->position()));
  return bodyPose.inverse() * ShapePose(st->desc, st->transform->position(), PoseRotation(st));
}

void World::ChooseBodyShape(BodyState* b) {
  // One convex collider, centred on the body's own object, is the body's shape itself: Bullet's
  // compound of one child costs about a quarter of a resting body's step. The compound stays in step
  // and still gives the mass its inertia, so nothing else changes.
  btCollisionShape* want = b->compound;
  // Reads the compound through childIndex, so callers must have updated both before calling.
  if (b->colliders.size() == 1) {
    const ColliderState* only = b->colliders.front();
    const btTransform pose = b->compound->getChildTransform(only->childIndex);
    // The comparison is exact because a shape used directly has no child transform to hold even a
    // small offset. ChildPose returns exact values for a collider on the body's own object.
    if (only->shape->isConvex() && pose.getOrigin().isZero() && pose.getBasis() == btMatrix3x3::getIdentity())
      want = only->shape;
  }
  if (b->body->getCollisionShape() == want) return;
  b->body->setCollisionShape(want);
  // Existing pairs hold collision algorithms picked for the old shape type, so they are cleaned
  // and Bullet picks new ones. A body not yet in the world has no proxy and no pairs.
  if (btBroadphaseProxy* proxy = b->body->getBroadphaseHandle()) {
    impl_->world.getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(
        proxy, impl_->world.getDispatcher());
    impl_->world.updateSingleAabb(b->body);
  }
}

void World::AttachToBody(ColliderState* st, BodyState* body) {
  body->compound->addChildShape(ChildPose(st, body), st->shape);
  st->childIndex = body->compound->getNumChildShapes() - 1;
  st->body = body;
  body->colliders.push_back(st);
  ChooseBodyShape(body);
  UpdateMass(body);
  // ChooseBodyShape refreshes the box only when it switches shapes; a compound that merely grew
  // needs it here.
  if (body->inWorld) impl_->world.updateSingleAabb(body->body);
  body->body->activate(true);
}

void World::DetachFromBody(ColliderState* st) {
  BodyState* body = st->body;
  if (!body) return;
  const int idx = st->childIndex;
  const int last = body->compound->getNumChildShapes() - 1;
  body->compound->removeChildShapeByIndex(idx);  // moves the last child into idx
  // With three children, removing index 0 moves child 2 into place 0, so the collider that held 2
  // must now hold 0. The search goes by childIndex because the order of this vector can differ
  // from the compound's.
  for (ColliderState* o : body->colliders)
    if (o->childIndex == last) o->childIndex = idx;
  body->colliders.erase(std::remove(body->colliders.begin(), body->colliders.end(), st),
                        body->colliders.end());
  st->body = nullptr;
  st->childIndex = -1;
  // After this the body no longer points at the detached collider's shape, so BuildShape can
  // replace it.
  ChooseBodyShape(body);
  UpdateMass(body);
  if (body->inWorld && gWorld == this) impl_->world.updateSingleAabb(body->body);
  body->body->activate(true);
}

void World::Enter(Collider* c, ColliderState*& st) {
  if (!st) {
    st = new ColliderState();
    st->collider = c;
    st->isController = dynamic_cast<CharacterController*>(c) != nullptr;
  }
  if (st->inWorld) return;
  st->transform = c->transform();
  const ShapeDesc before = st->desc;
  c->Describe(st->desc);
  ++describeCount_;
  st->trigger = c->isTrigger();
  const bool meshSwapped = st->desc.kind == ShapeKind::Mesh &&
                           st->meshRef.get() != static_cast<MeshCollider*>(c)->sharedMesh().get();
  // Re-enabling an unchanged collider reuses its shape. The mesh is compared by pointer as well as
  // through the description.
  if (!st->shape || !(before == st->desc) || meshSwapped) BuildShape(st);
  ComputeQueryShape(st->desc, st->transform->position(), PoseRotation(st), st->query);
  // Recording the stamp keeps the next sync from taking this collider for moved, and MarkFollowed
  // has the transform reported by TakeMovedFollowed when it does move.
  st->stamp = st->transform->changeStamp();
  st->transform->MarkFollowed();

  BodyState* body = nullptr;
  // Controllers and triggers stand alone even under a Rigidbody. A body that is not in the world
  // does not count either.
  if (!st->isController && !st->trigger)
    if (Rigidbody* rb = c->gameObject()->GetComponentInParent<Rigidbody>())
      if (rb->state_ && rb->state_->inWorld) body = rb->state_;
  if (body) {
    AttachToBody(st, body);
  } else {
    AddStandalone(st);
  }
  st->inWorld = true;
  ++entered_;
  st->listIndex = int(colliders_.size());
  colliders_.push_back(st);
  if (st->desc.kind == ShapeKind::Mesh) {
    st->meshIndex = int(meshColliders_.size());
    meshColliders_.push_back(st);
  }
  dirty_ = true;
}

const ColliderState* World::StateOf(const Collider* c) {
  // Gives null for a null collider, one that never entered and one that has left.
  return c && c->state_ && c->state_->inWorld ? c->state_ : nullptr;
}

void World::Leave(ColliderState* st) {
  if (!st || !st->inWorld) return;
  if (st->body) {
    DetachFromBody(st);
  } else {
    RemoveStandalone(st);
  }
  Forget(st);
  dirty_ = true;
}

void World::Forget(ColliderState* st) {
  SwapRemove(colliders_, st);
  // The flag spares the linear search for colliders that are not queued.
  if (st->dirty) {
    dirtyColliders_.erase(std::remove(dirtyColliders_.begin(), dirtyColliders_.end(), st),
                          dirtyColliders_.end());
    st->dirty = false;
  }
  if (const int i = st->meshIndex; i >= 0) {
    meshColliders_[size_t(i)] = meshColliders_.back();
    meshColliders_[size_t(i)]->meshIndex = i;
    meshColliders_.pop_back();
    st->meshIndex = -1;
  }
  st->inWorld = false;
}

void World::MarkDirty(ColliderState* st) {
  // The flag keeps a collider from being queued twice. One outside the world needs no mark, since
  // Enter describes it afresh.
  if (!st->inWorld || st->dirty) return;
  st->dirty = true;
  dirtyColliders_.push_back(st);
  dirty_ = true;
}

void World::ApplyDirty() {
  // The global edit count is a cheap gate: mesh versions are compared collider by collider only
  // after some mesh was edited.
  if (TriangleMesh::editCount() != seenMeshEdits_) {
    seenMeshEdits_ = TriangleMesh::editCount();
    for (ColliderState* st : meshColliders_)
      if (st->meshRef && st->meshRef->version() != st->desc.meshVersion) MarkDirty(st);
  }
  if (dirtyColliders_.empty()) return;
  // Refresh may leave and enter again, which touches the lists: work from a copy.
  scratch_.swap(dirtyColliders_);
  dirtyColliders_.clear();
  // Cleared before any Refresh, so that a Leave inside it skips the search in Forget and a
  // collider can be marked again meanwhile.
  for (ColliderState* st : scratch_) st->dirty = false;
  for (ColliderState* st : scratch_)
    if (st->inWorld) Refresh(st);
  scratch_.clear();
}

void World::Free(ColliderState*& st) {
  if (!st) return;
  if (st->body) {  // only when the world is already gone
    auto& v = st->body->colliders;
    v.erase(std::remove(v.begin(), v.end(), st), v.end());
    // The body must not be left pointing at the shape freed below.
    if (st->body->body->getCollisionShape() == st->shape)
      st->body->body->setCollisionShape(st->body->compound);
  }
  delete st->object;
  delete st->shape;
  // Goes after the shape, because it drops the reference to the cached triangles the shape may
  // wrap.
  delete st;
  st = nullptr;
}

void World::UpdatePose(ColliderState* st) {
  ++poseCount_;
  const Vector3 pos = st->transform->position();
  const Quaternion rot = PoseRotation(st);
  ComputeQueryShape(st->desc, pos, rot, st->query);
  if (st->body) {
    const btTransform rel = ChildPose(st, st->body);
    // A collider carried along by its body differs here only by rounding, so Bullet is left alone
    // and just the query shape follows.
    if (!Near(rel, st->body->compound->getChildTransform(st->childIndex))) {
      st->body->compound->updateChildTransform(st->childIndex, rel, true);
      // A child that moved off the body's origin can no longer be the body's shape by itself, and
      // one that moved back can.
      ChooseBodyShape(st->body);
      impl_->world.updateSingleAabb(st->body->body);
    }
  } else if (st->object) {
    const btTransform pose = ShapePose(st->desc, pos, rot);
    st->object->setWorldTransform(pose);
    st->object->setInterpolationWorldTransform(pose);
    // A static still waiting in the queue has no box to refresh; it joins later with the pose set
    // above.
    if (st->object->getBroadphaseHandle()) impl_->world.updateSingleAabb(st->object);
  }
  st->stamp = st->transform->changeStamp();
}

void World::Refresh(ColliderState* st) {
  if (!st->inWorld) return;
  Collider* c = st->collider;
  ShapeDesc d;
  c->Describe(d);
  ++describeCount_;
  const bool meshSwapped =
      d.kind == ShapeKind::Mesh && st->meshRef.get() != static_cast<MeshCollider*>(c)->sharedMesh().get();
  if (!(d == st->desc) || meshSwapped || c->isTrigger() != st->trigger) {
    // Rebuild off-world, then enter again (which also picks the body or standalone home anew).
    Leave(st);
    // st->desc still holds the old description, so Enter sees the difference and rebuilds the
    // shape.
    Enter(c, st);
    return;
  }
  // Only what moved: touching a resting proxy would pull it out of the broadphase's settled tree.
  if (st->stamp != st->transform->changeStamp()) UpdatePose(st);
}

// ---------------------------------------------------------------------------------------------------
// Keeping up with the scene

void World::SyncAll(bool checkFields) {
  // Bodies come first because child poses are worked out relative to the body's transform.
  for (BodyState* b : bodies_) {
    if (checkFields) RefreshBody(b);
    if (b->stamp != b->transform->changeStamp()) SyncBodyPose(impl_->world, b);
  }
  ApplyDirty();
  // A moved transform may also have a new scale, so moved colliders are described again. Only the
  // transforms that moved are looked at, not every collider. Refresh may re-enter a collider, which
  // reorders the lists: collect first.
  Transform::TakeMovedFollowed(moved_);
  scratch_.clear();
  const TypeInfo& colliderType = Collider::StaticType();  // a walk up the type chain, not a dynamic_cast
  // Colliders that ApplyDirty has just refreshed carry the current stamp and are passed over, so
  // they are not described twice.
  for (Transform* t : moved_)
    for (Component* comp : t->gameObject()->components())
      if (comp->GetType().IsA(colliderType))
        if (ColliderState* st = static_cast<Collider*>(comp)->state_;
            st && st->inWorld && st->transform == t && st->stamp != t->changeStamp())
          scratch_.push_back(st);
  for (ColliderState* st : scratch_)
    if (st->inWorld) Refresh(st);
  scratch_.clear();
  if (checkFields) {
    for (size_t i = 0; i < joints_.size(); ++i) {
      JointState* st = joints_[i];
      // A constraint is dropped when the joint names another connected body, or when either body
      // has left the world. A joint without a constraint is tried again at each full sync.
      const bool reconnect = st->constraint && (st->joint->connectedBody.get() != st->connected ||
                                                (st->b && !st->b->inWorld) || !st->a->inWorld);
      if (reconnect) DropConstraint(st);
      if (!st->constraint) BuildConstraint(st);
    }
  }
  // Runs after every Refresh above, since re-entering can queue more statics, and before
  // SettleTree, which counts the leaves.
  JoinPendingStatics();
  SettleTree();
  // Read last, so that stamps raised during the sync itself do not count as new moves.
  seenStamp_ = ChangeClock();
  dirty_ = false;
}

void World::SettleTree() {
  btDbvtBroadphase& bp = impl_->broadphase;
  const uint64_t batch = entered_ - enteredAtSync_;
  // Updated before the early return, so small batches do not add up over several syncs.
  enteredAtSync_ = entered_;
  const uint64_t leaves = uint64_t(bp.m_sets[0].m_leaves + bp.m_sets[1].m_leaves);
  // The leaves already include the new batch: with 1000 leaves, 300 entries exceed 250 and rebuild
  // the tree, while 200 do not. A batch of 64 or fewer never does, even in a small tree.
  if (batch <= 64 || batch <= leaves / 4) return;
  // Top-down all the way but for the smallest groups: Bullet's bottom-up pass costs the cube of a
  // group's size, at its default of 128 leaves a group milliseconds for a maze.
  for (btDbvt& set : bp.m_sets) set.optimizeTopDown(8);
}

uint64_t World::ChangeClock() {
  return Transform::globalChangeStamp();
}

bool World::OutOfSync() const {
  return dirty_ || Transform::globalChangeStamp() != seenStamp_;
}

void World::SyncForQuery() {
  const uint64_t now = ChangeClock();
  const bool moved = now != seenStamp_;
  if (!dirty_ && !moved) {
    seenStamp_ = now;
    return;
  }
  SyncAll(false);
}

void World::Step(float dt) {
  SyncAll(true);
  if (dt <= 0) return;
  // Zero substeps puts Bullet in variable-step mode: one step of exactly dt, with no leftover time
  // carried over and no interpolation.
  impl_->world.stepSimulation(dt, 0, dt);
  for (BodyState* b : bodies_) {
    // Kinematic bodies follow their transforms, not the other way round, and sleeping ones have
    // not moved.
    if (b->kinematic || !b->body->isActive()) continue;
    const btTransform& tr = b->body->getWorldTransform();
    b->transform->SetPositionAndRotation(FromBt(tr.getOrigin()), FromBt(tr.getRotation()));
    // Writing the pose raised the transform's stamp. Without taking it over, the next sync would
    // push the same pose back into Bullet as if the scene had moved the body.
    b->stamp = b->transform->changeStamp();
    // Bullet's boxes were taken before the bodies moved in this step.
    impl_->world.updateSingleAabb(b->body);
    // The body carried its colliders and their shapes did not change: their poses follow here, so the
    // next sync need not describe them again.
    for (ColliderState* cs : b->colliders) UpdatePose(cs);
  }
  CheckJoints();
  dirty_ = true;
}

void World::FixedStep(float dt) {
  Step(dt);
}

}  // namespace engine::physics_backend
