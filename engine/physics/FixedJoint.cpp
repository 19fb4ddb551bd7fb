/*
 * Keeps a joint in the physics world while it is enabled and takes it out for good once it breaks.
 */
#include "engine/physics/FixedJoint.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/backend/World.h"

namespace engine {

void FixedJoint::Reflect(TypeBuilder<FixedJoint>& t) {
  t.Field("connectedBody", &FixedJoint::connectedBody);
  t.Field("breakForce", &FixedJoint::breakForce);
  t.Field("breakTorque", &FixedJoint::breakTorque);
}
TARNEL_IMPLEMENT(FixedJoint, "FixedJoint")

FixedJoint::~FixedJoint() {
  physics_backend::ReleaseFromWorld(state_);
}

void FixedJoint::OnEnable() {
  // A broken joint stays out even if it is enabled again.
  if (!broken_) physics_backend::JoinWorld(this, state_);
}

void FixedJoint::OnDisable() {
  physics_backend::LeaveWorld(state_);
}

void FixedJoint::OnDestroy() {
  OnDisable();
}

void FixedJoint::Break(float force) {
  broken_ = true;
  // Leaves the world before the message goes out, so OnJointBreak handlers run with the joint
  // already released.
  OnDisable();
  Debug::Log("FixedJoint on " + gameObject()->Path() + " broke under " + std::to_string(force));
  Handle<FixedJoint> self(this);
  gameObject()->SendMessage("OnJointBreak", MessageArg(force), false);
  // A handler may already have destroyed the joint, so the handle is tested first.
  if (self) Destroy(this);
}

}  // namespace engine
