#pragma once
#include <limits>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

namespace physics_backend {
class World;
struct JointState;
}  // namespace physics_backend

class Rigidbody;

// Holds the body of its object fixed to connectedBody (or to the world when there is none), in the
// relative pose they had when the joint was made or reconnected. When the force or torque it needs in
// a step exceeds breakForce / breakTorque it breaks: the object gets the named message "OnJointBreak"
// (the force, receiver not required), a line goes to the debug log and the joint component is destroyed.
class FixedJoint : public Component {
  TARNEL_COMPONENT(FixedJoint, Component)

 public:
  ~FixedJoint() override;

  Handle<Rigidbody> connectedBody;
  float breakForce = std::numeric_limits<float>::infinity();
  float breakTorque = std::numeric_limits<float>::infinity();

  bool broken() const { return broken_; }
  // Force and torque the joint applied to its body in the last step.
  Vector3 currentForce() const;
  Vector3 currentTorque() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class physics_backend::World;
  void Break(float force);
  physics_backend::JointState* state_ = nullptr;
  bool broken_ = false;
};

}  // namespace engine
