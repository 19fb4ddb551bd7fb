#pragma once
#include "engine/core/Math.h"

namespace engine {

class CharacterController;
class Collider;
class GameObject;
class Rigidbody;
class Transform;

// What Component::OnControllerColliderHit receives: one collider the controller touched during Move.
// The pointers are valid for the duration of the call.
struct ControllerColliderHit {
  CharacterController* controller = nullptr;
  Collider* collider = nullptr;
  GameObject* gameObject = nullptr;
  Transform* transform = nullptr;
  Rigidbody* rigidbody = nullptr;  // the collider's body, when it has one
  Vector3 point{0};
  Vector3 normal{0};
  Vector3 moveDirection{0};  // unit direction of the sweep that touched it
  float moveLength = 0;      // distance moved in this Move before the touch
};

}  // namespace engine
