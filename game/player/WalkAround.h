#pragma once
// A plain first-person walk for test levels: mouse turns the body and tilts the camera, WASD or the
// arrows walk through the character controller, Space hops. The full player controller replaces it in
// the story levels.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class WalkAround : public engine::Component {
  TARNEL_COMPONENT(WalkAround, engine::Component)

 public:
  float speed = 4;      // units per second
  float lookSpeed = 2;  // degrees per "Mouse X" unit
  float jumpSpeed = 4.5f;
  float gravity = 15;
  engine::Handle<engine::Transform> head;  // the camera; found below the object when not set

  void Start() override;
  void Update() override;

 private:
  float pitch_ = 0;
  float verticalSpeed_ = 0;
};
