/*
 * Exposes a rigid body's settings to scene data and ties its enabling, disabling and destruction
 * to joining, leaving and being released from the physics world.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Transform.h"
#include "engine/physics/backend/World.h"

namespace engine {

void Rigidbody::Reflect(TypeBuilder<Rigidbody>& t) {
  // Unlike the collider fields, these have no changed hook: nothing here is notified of an edit.
  t.Field("mass", &Rigidbody::mass);
  t.Field("drag", &Rigidbody::drag);
  t.Field("angularDrag", &Rigidbody::angularDrag);
  t.Field("useGravity", &Rigidbody::useGravity);
  t.Field("isKinematic", &Rigidbody::isKinematic);
  t.Field("freezeRotation", &Rigidbody::freezeRotation);
}
TARNEL_IMPLEMENT(Rigidbody, "Rigidbody")

Rigidbody::~Rigidbody() {
  physics_backend::ReleaseFromWorld(state_);
}

void Rigidbody::OnEnable() {
  physics_backend::JoinWorld(this, state_);
}

void Rigidbody::OnDisable() {
  physics_backend::LeaveWorld(state_);
}

void Rigidbody::OnDestroy() {
  OnDisable();
}

}  // namespace engine
