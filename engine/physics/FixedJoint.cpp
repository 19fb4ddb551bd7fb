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
  if (state_ && state_->inWorld)
    if (physics_backend::World* w = physics_backend::World::Peek()) w->LeaveJoint(state_);
  physics_backend::World::FreeJoint(state_);
}

void FixedJoint::OnEnable() {
  if (!broken_) physics_backend::World::Get().EnterJoint(this, state_);
}

void FixedJoint::OnDisable() {
  if (state_ && state_->inWorld)
    if (physics_backend::World* w = physics_backend::World::Peek()) w->LeaveJoint(state_);
}

void FixedJoint::OnDestroy() {
  OnDisable();
}

void FixedJoint::Break(float force) {
  broken_ = true;
  OnDisable();
  Debug::Log("FixedJoint on " + gameObject()->Path() + " broke under " + std::to_string(force));
  Handle<FixedJoint> self(this);
  gameObject()->SendMessage("OnJointBreak", MessageArg(force), false);
  if (self) Destroy(this);
}

}  // namespace engine
