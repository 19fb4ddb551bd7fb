// The calls of Rigidbody and FixedJoint that read or push Bullet's bodies directly.
#include "engine/core/Transform.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/backend/BulletCommon.h"

namespace engine {

using physics_backend::FromBt;
using physics_backend::ToBt;

namespace {
// The body only while it is in the world; null before the first Enter and after Leave. The callers
// then read zero or the transform, and their writes do nothing.
btRigidBody* Live(physics_backend::BodyState* s) {
  return s && s->inWorld ? s->body : nullptr;
}
}  // namespace

Vector3 Rigidbody::velocity() const {
  btRigidBody* b = Live(state_);
  return b ? FromBt(b->getLinearVelocity()) : Vector3(0);
}

void Rigidbody::SetVelocity(const Vector3& v) {
  if (btRigidBody* b = Live(state_)) {
    b->setLinearVelocity(ToBt(v));
    // A sleeping body is not moved by the step, so the new velocity would have no effect until
    // something else woke it.
    b->activate(true);
  }
}

Vector3 Rigidbody::angularVelocity() const {
  btRigidBody* b = Live(state_);
  return b ? FromBt(b->getAngularVelocity()) : Vector3(0);
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
  if (btRigidBody* b = Live(state_)) {
    b->setAngularVelocity(ToBt(w));
    b->activate(true);
  }
}

void Rigidbody::AddForce(const Vector3& f, ForceMode mode) {
  btRigidBody* b = Live(state_);
  if (!b || isKinematic) return;
  b->activate(true);
  switch (mode) {
    case ForceMode::Force:
      // Forces gather until the next step, which applies them over its duration and divides by
      // mass.
      b->applyCentralForce(ToBt(f));
      break;
    case ForceMode::Acceleration:
      b->applyCentralForce(ToBt(f * mass));
      // Multiplying by mass cancels Bullet's division: with mass 4, an f of 3 becomes force 12 and
      // accelerates the body by 3.
      break;
    case ForceMode::Impulse:
      b->applyCentralImpulse(ToBt(f));
      // Impulses change the velocity at once, by f / mass.
      break;
    case ForceMode::VelocityChange:
      b->applyCentralImpulse(ToBt(f * mass));
      break;
  }
}

void Rigidbody::AddForceAtPosition(const Vector3& f, const Vector3& position, ForceMode mode) {
  btRigidBody* b = Live(state_);
  if (!b || isKinematic) return;
  b->activate(true);
  // Bullet wants the lever arm from the centre of mass, in world axes: a centre at height 1 and a
  // position straight above it at height 2 give (0, 1, 0).
  const btVector3 rel = ToBt(position) - b->getCenterOfMassPosition();
  switch (mode) {
    case ForceMode::Force:
      b->applyForce(ToBt(f), rel);
      break;
    case ForceMode::Acceleration:
      b->applyForce(ToBt(f * mass), rel);
      break;
    case ForceMode::Impulse:
      b->applyImpulse(ToBt(f), rel);
      break;
    case ForceMode::VelocityChange:
      b->applyImpulse(ToBt(f * mass), rel);
      break;
  }
}

void Rigidbody::AddTorque(const Vector3& t, ForceMode mode) {
  btRigidBody* b = Live(state_);
  if (!b || isKinematic) return;
  b->activate(true);
  switch (mode) {
    case ForceMode::Force:
    case ForceMode::Acceleration:
      // Gathers until the next step, while the impulse below changes the spin at once.
      b->applyTorque(ToBt(t));
      break;
    case ForceMode::Impulse:
    case ForceMode::VelocityChange:
      b->applyTorqueImpulse(ToBt(t));
      break;
  }
}

Vector3 Rigidbody::position() const {
  btRigidBody* b = Live(state_);
  // In the world this is Bullet's pose, which can differ from the transform's until the two are
  // synced.
  return b ? FromBt(b->getWorldTransform().getOrigin()) : transform()->position();
}

Quaternion Rigidbody::rotation() const {
  btRigidBody* b = Live(state_);
  return b ? FromBt(b->getWorldTransform().getRotation()) : transform()->rotation();
}

bool Rigidbody::IsSleeping() const {
  btRigidBody* b = Live(state_);
  // A body that is merely due to fall asleep still counts as awake.
  return b && b->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::WakeUp() {
  if (btRigidBody* b = Live(state_)) b->activate(true);
}

void Rigidbody::Sleep() {
  btRigidBody* b = Live(state_);
  // Kinematic bodies are kept awake by ApplyBodyFlags.
  if (!b || isKinematic) return;
  // Cleared so that the body does not resume its old motion when woken.
  b->setLinearVelocity(btVector3(0, 0, 0));
  b->setAngularVelocity(btVector3(0, 0, 0));
  b->setActivationState(ISLAND_SLEEPING);
}

Vector3 FixedJoint::currentForce() const {
  // Tests the constraint, not the feedback, because the feedback outlives it and would still hold
  // the last forces of a dropped joint.
  return state_ && state_->constraint ? physics_backend::FromBt(state_->feedback->m_appliedForceBodyA)
                                      : Vector3(0);
}

Vector3 FixedJoint::currentTorque() const {
  return state_ && state_->constraint ? physics_backend::FromBt(state_->feedback->m_appliedTorqueBodyA)
                                      : Vector3(0);
}

}  // namespace engine
