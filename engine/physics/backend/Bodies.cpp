// Rigid bodies and fixed joints of the world.
#include <BulletDynamics/ConstraintSolver/btFixedConstraint.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/backend/BulletCommon.h"
#include "engine/physics/backend/World.h"

namespace engine::physics_backend {

namespace {
// Bullet scales velocity by (1 - damping)^dt, so 1 - exp(-drag) makes speed decay as exp(-drag *
// dt): drag 1 gives damping 0.632, and half a second leaves 61% of the speed. Negative drag counts
// as 0.
float DampingOf(float drag) {
  return std::clamp(1.0f - std::exp(-std::max(drag, 0.0f)), 0.0f, 1.0f);
}

}  // namespace

void UpdateMass(BodyState* b) {
  btRigidBody* rb = b->body;
  if (b->kinematic) {
    rb->setMassProps(0, btVector3(0, 0, 0));
  } else {
    // Bullet reads mass 0 as static, so a dynamic body keeps a tiny positive mass even when the
    // field is 0 or negative.
    const float m = std::max(b->mass, 1e-6f);
    btVector3 inertia(0, 0, 0);
    if (b->compound->getNumChildShapes() > 0) {
      b->compound->calculateLocalInertia(m, inertia);
    } else {
      inertia = btVector3(0.4f, 0.4f, 0.4f) * m * 0.25f;  // a ball of radius 0.5
    }
    rb->setMassProps(m, inertia);
  }
  // setMassProps stores the inertia in body axes only; the world-space tensor has to be derived
  // from it again.
  rb->updateInertiaTensor();
}

// ---------------------------------------------------------------------------------------------------
// Bodies

static void ApplyBodyFlags(BodyState* b) {
  btRigidBody* rb = b->body;
  if (b->kinematic) {
    rb->setCollisionFlags(rb->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    rb->forceActivationState(DISABLE_DEACTIVATION);
  } else {
    rb->setCollisionFlags(rb->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    // Forced, because plain setActivationState refuses to leave DISABLE_DEACTIVATION, which the
    // kinematic branch sets.
    rb->forceActivationState(ACTIVE_TAG);
    rb->setDeactivationTime(0);
  }
  UpdateMass(b);
}

// Compares the component's fields with the copies in BodyState and pushes only what differs, so an
// unchanged body is not woken.
void World::RefreshBody(BodyState* b) {
  Rigidbody* r = b->rb;
  btRigidBody* rb = b->body;
  if (r->isKinematic != b->kinematic) {
    const bool wasIn = b->inWorld && rb->isInWorld();
    // addRigidBody picks the collision filter from the static and kinematic flags, so a body
    // already in the world goes out and in again around the change.
    if (wasIn) impl_->world.removeRigidBody(rb);
    b->kinematic = r->isKinematic;
    ApplyBodyFlags(b);
    if (wasIn) impl_->world.addRigidBody(rb);
    rb->activate(true);
  }
  if (r->mass != b->mass) {
    b->mass = r->mass;
    UpdateMass(b);
    rb->activate(true);
  }
  if (r->useGravity != b->gravity) {
    b->gravity = r->useGravity;
    rb->setGravity(b->gravity ? ToBt(gravity_) : btVector3(0, 0, 0));
    rb->activate(true);
  }
  if (r->drag != b->drag || r->angularDrag != b->angularDrag) {
    b->drag = r->drag;
    b->angularDrag = r->angularDrag;
    rb->setDamping(DampingOf(b->drag), DampingOf(b->angularDrag));
  }
  if (r->freezeRotation != b->freezeRotation) {
    b->freezeRotation = r->freezeRotation;
    rb->setAngularFactor(b->freezeRotation ? 0.0f : 1.0f);
    // A zero angular factor only keeps new spin out; the spin it already has must be cleared.
    if (b->freezeRotation) rb->setAngularVelocity(btVector3(0, 0, 0));
  }
}

void SyncBodyPose(btDiscreteDynamicsWorld& w, BodyState* b) {
  const btTransform tr(ToBt(b->transform->rotation()), ToBt(b->transform->position()));
  b->body->setWorldTransform(tr);
  // A kinematic body keeps its old interpolation pose: Bullet derives its velocity from the
  // difference between that and the new pose.
  if (!b->kinematic) {
    b->body->setInterpolationWorldTransform(tr);
    b->body->activate(true);
  }
  w.updateSingleAabb(b->body);
  b->stamp = b->transform->changeStamp();
}

// Creates the Bullet objects on the first entry only. Leave keeps them, so a later entry reuses
// them, at rest and at the transform's current pose.
void World::Enter(Rigidbody* r, BodyState*& b) {
  if (!b) {
    b = new BodyState();
    b->rb = r;
    b->compound = new btCompoundShape(false);
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, b->compound);
    b->body = new btRigidBody(info);
    b->body->setUserPointer(b);
    b->body->setUserIndex(kUserBody);
    // Without this flag addRigidBody would overwrite the body's own gravity with the world's.
    b->body->setFlags(b->body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b->body->setSleepingThresholds(0.05f, 0.05f);
    b->mass = -1;
    b->kinematic = !r->isKinematic;  // forces the first RefreshBody to set everything
    b->gravity = !r->useGravity;
    b->freezeRotation = !r->freezeRotation;
  }
  if (b->inWorld) return;
  b->transform = r->transform();
  // Comes before addRigidBody, which files the body by the flags set here.
  RefreshBody(b);
  const btTransform tr(ToBt(b->transform->rotation()), ToBt(b->transform->position()));
  b->body->setWorldTransform(tr);
  b->body->setInterpolationWorldTransform(tr);
  b->body->setLinearVelocity(btVector3(0, 0, 0));
  b->body->setAngularVelocity(btVector3(0, 0, 0));
  impl_->world.addRigidBody(b->body);
  // RefreshBody sets gravity only when useGravity changes, so it would miss a gravity_ that
  // changed while the body was out.
  b->body->setGravity(b->gravity ? ToBt(gravity_) : btVector3(0, 0, 0));
  b->stamp = b->transform->changeStamp();
  b->inWorld = true;
  b->listIndex = int(bodies_.size());
  bodies_.push_back(b);

  // Colliders already in the world that this body should carry.
  std::vector<Component*> found;
  r->gameObject()->GetComponentsInChildren(Collider::StaticType(), found);
  for (Component* comp : found) {
    auto* c = static_cast<Collider*>(comp);
    ColliderState* cs = c->state_;
    if (!cs || !cs->inWorld || cs->body || cs->isController || cs->trigger) continue;
    // A collider under a nested Rigidbody belongs to that one.
    if (c->gameObject()->GetComponentInParent<Rigidbody>() != r) continue;
    RemoveStandalone(cs);
    AttachToBody(cs, b);
  }
  dirty_ = true;
}

void World::Leave(BodyState* b) {
  if (!b || !b->inWorld) return;
  // Constraints refer to both bodies, so those with this body at either end go first. Their
  // JointStates stay in joints_, where BuildConstraint can join them again.
  for (JointState* j : joints_)
    if (j->a == b || j->b == b) DropConstraint(j);
  // A copy, so that changes to b->colliders while detaching cannot upset the loop.
  std::vector<ColliderState*> carried = b->colliders;
  for (ColliderState* cs : carried) {
    DetachFromBody(cs);
    if (cs->collider->isActiveAndEnabled()) {
      AddStandalone(cs);  // stays in the world, now on its own
    } else {
      Forget(cs);
    }
  }
  impl_->world.removeRigidBody(b->body);
  SwapRemove(bodies_, b);
  b->inWorld = false;
  dirty_ = true;
}

// Leave must have run first, since nothing here takes the body out of Bullet's world. Colliders
// still linked outlive the body, so their links to it are cut.
void World::Free(BodyState*& b) {
  if (!b) return;
  for (ColliderState* cs : b->colliders) {
    cs->body = nullptr;
    cs->childIndex = -1;
  }
  delete b->body;
  delete b->compound;
  delete b;
  b = nullptr;
}

// ---------------------------------------------------------------------------------------------------
// Joints

void World::Enter(FixedJoint* j, JointState*& st) {
  if (!st) {
    st = new JointState();
    st->joint = j;
    st->feedback = new btJointFeedback();
  }
  if (st->inWorld) return;
  // Set even if BuildConstraint cannot build yet because the joint's own body is not in the world.
  st->inWorld = true;
  st->listIndex = int(joints_.size());
  joints_.push_back(st);
  BuildConstraint(st);
}

void World::Leave(JointState* st) {
  if (!st || !st->inWorld) return;
  DropConstraint(st);
  SwapRemove(joints_, st);
  st->inWorld = false;
}

void World::Free(JointState*& st) {
  if (!st) return;
  delete st->constraint;
  delete st->feedback;
  delete st;
  st = nullptr;
}

void World::DropConstraint(JointState* st) {
  if (!st->constraint) return;
  impl_->world.removeConstraint(st->constraint);
  // Wakes both ends: a sleeping body would otherwise hang where the joint had held it.
  if (st->a && st->a->body) st->a->body->activate(true);
  if (st->b && st->b->body) st->b->body->activate(true);
  delete st->constraint;
  st->constraint = nullptr;
  st->a = st->b = nullptr;
}

void World::BuildConstraint(JointState* st) {
  FixedJoint* j = st->joint;
  if (j->broken_ || st->constraint) return;
  Rigidbody* own = j->gameObject()->GetComponent<Rigidbody>();
  if (!own || !own->state_ || !own->state_->inWorld) return;  // tried again every step
  Rigidbody* other = j->connectedBody.get();
  BodyState* a = own->state_;
  // Null without a connected body in the world, or when it is the joint's own; a is then pinned to
  // the world where it stands.
  BodyState* b = other && other->state_ && other->state_->inWorld && other != own ? other->state_ : nullptr;
  const btTransform& ta = a->body->getWorldTransform();
  const btTransform frameA = btTransform::getIdentity();
  btTypedConstraint* c;
  if (b) {
    // The second frame is a's pose seen from b, so both frames coincide now and the present offset
    // is what gets held. Unrotated, with a at x = 5 and b at x = 2, it lies at x = 3.
    c = new btFixedConstraint(*a->body, *b->body, frameA, b->body->getWorldTransform().inverse() * ta);
  } else {
    c = new btFixedConstraint(*a->body, btTypedConstraint::getFixedBody(), frameA, ta);
  }
  *st->feedback = btJointFeedback();
  c->setJointFeedback(st->feedback);
  c->enableFeedback(true);
  // true turns off collision between the two linked bodies.
  impl_->world.addConstraint(c, true);
  st->constraint = c;
  st->a = a;
  st->b = b;
  st->connected = other;
  a->body->activate(true);
  if (b) b->body->activate(true);
}

void World::CheckJoints() {
  // Collected first, so that whatever Break sets off cannot disturb the walk over joints_.
  std::vector<std::pair<FixedJoint*, float>> broken;
  for (JointState* st : joints_) {
    if (!st->constraint) continue;
    const float f = st->feedback->m_appliedForceBodyA.length();
    const float t = st->feedback->m_appliedTorqueBodyA.length();
    // Either limit breaks the joint, but only when exceeded: at breakForce 100, a force of 100
    // still holds. The force is what gets reported, even if the torque broke it.
    if (f > st->joint->breakForce || t > st->joint->breakTorque) broken.emplace_back(st->joint, f);
  }
  for (auto& [j, f] : broken) {
    // Once the constraint is gone currentForce gives zero, which is why Break is handed the saved
    // force.
    if (j->state_) DropConstraint(j->state_);
    j->Break(f);
  }
}

}  // namespace engine::physics_backend
