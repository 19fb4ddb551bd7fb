/*
 * Moves a first-person body from mouse and keyboard input, once per frame. Start finds the head
 * and reads its tilt into pitch_; Update then turns the body, tilts the head from pitch_, and
 * builds a level walk vector that goes to the character controller together with verticalSpeed_.
 */
#include "game/player/WalkAround.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Camera.h"

using namespace engine;

void WalkAround::Reflect(TypeBuilder<WalkAround>& t) {
  t.Field("speed", &WalkAround::speed);
  t.Field("lookSpeed", &WalkAround::lookSpeed);
  t.Field("jumpSpeed", &WalkAround::jumpSpeed);
  t.Field("gravity", &WalkAround::gravity);
  t.Field("head", &WalkAround::head);
}
TARNEL_IMPLEMENT(WalkAround, "WalkAround")

void WalkAround::Start() {
  if (!head)
    if (auto* cam = gameObject()->GetComponentInChildren<Camera>()) head = cam->transform();
  if (head) {
    // A head at 350 starts as -10; kept as 350, the first clamp would snap it to 85.
    const float x = head->localEulerAngles().x;  // 0..360; the walk keeps pitch in -85..85
    pitch_ = x > 180 ? x - 360 : x;
  }
}

void WalkAround::Update() {
  // A click takes the mouse for looking around; Escape gives it back.
  if (Input::GetMouseButtonDown(0)) Input::SetCursorLocked(true);
  if (Input::GetKeyDown(KeyCode::Escape)) Input::SetCursorLocked(false);

  const float yaw = Input::GetAxis("Mouse X") * lookSpeed;
  const float tilt = Input::GetAxis("Mouse Y") * lookSpeed;
  transform()->Rotate(Vector3(0, yaw, 0), true);
  pitch_ = std::clamp(pitch_ - tilt, -85.f, 85.f);
  if (head) head->SetLocalEulerAngles(Vector3(pitch_, 0, 0));

  Vector3 walk = transform()->forward() * Input::GetAxis("Vertical") +
                 transform()->right() * Input::GetAxis("Horizontal");
  walk.y = 0;
  // Only longer vectors are cut, so a diagonal (1.41) is no faster than straight ahead and a
  // partial axis value still walks slowly.
  if (glm::length(walk) > 1) walk = glm::normalize(walk);
  walk *= speed;

  auto* cc = GetComponent<CharacterController>();
  const float dt = Time::deltaTime;
  // Without an enabled controller the body slides along level, with no gravity or jump.
  if (!cc || !cc->enabled()) {
    transform()->Translate(walk * dt, true);
    return;
  }
  if (cc->isGrounded()) {
    verticalSpeed_ = -1;  // keeps the capsule pressed to the ground on slopes
    if (Input::GetKeyDown(KeyCode::Space)) verticalSpeed_ = jumpSpeed;
  } else {
    verticalSpeed_ -= gravity * dt;
  }
  cc->Move((walk + Vector3(0, verticalSpeed_, 0)) * dt);
}
