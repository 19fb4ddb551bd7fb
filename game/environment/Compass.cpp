/*
 * Works out, on the horizontal plane, the signed angle between the camera's view and the target,
 * and steps the arrow's yaw towards it each frame. Without a target the arrow is hidden, and it is
 * shown again once Init or the field supplies one.
 */
#include "game/environment/Compass.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

using namespace engine;

void Compass::Reflect(TypeBuilder<Compass>& t) {
  t.Field("PointToObject", &Compass::PointToObject);
  t.Field("Arrow", &Compass::Arrow);
  t.Field("angle", &Compass::angle);
  t.Field("arrangle", &Compass::arrangle);
  t.Handler("Init", &Compass::Init);
}
TARNEL_IMPLEMENT(Compass, "Compass")

void Compass::Init(GameObject* Obj) {
  PointToObject = Obj;
}

void Compass::Start() {
  if (GameObject* arrow = Arrow.get()) ArrowT = arrow->transform();
  if (Camera* cam = Camera::main()) CamT = cam->transform();
}

void Compass::Update() {
  GameObject* arrow = Arrow.get();
  GameObject* target = PointToObject.get();
  if (!target) {
    if (arrow && arrow->activeSelf()) arrow->SetActive(false);
    return;
  }
  PointToObjectT = target->transform();
  if (arrow && !arrow->activeSelf()) arrow->SetActive(true);
  // The camera may not exist yet when Start runs, so the lookup is repeated until it succeeds.
  if (!CamT) {
    if (Camera* cam = Camera::main()) CamT = cam->transform();
  }
  Transform* arrowT = ArrowT.get();
  Transform* camT = CamT.get();
  if (!arrowT || !camT) return;
  ThisVector = camT->forward();
  ThisVector.y = 0;
  TargetVector = PointToObjectT->position() - arrowT->position();
  TargetVector.y = 0;
  const float lengths = glm::length(ThisVector) * glm::length(TargetVector);
  // A zero-length vector has no direction and counts as angle 0; the clamp keeps rounding from
  // pushing the ratio outside what acos accepts.
  angle = lengths < 1e-15f ? 0
                           : glm::degrees(std::acos(std::clamp(glm::dot(ThisVector, TargetVector) / lengths, -1.f, 1.f)));
  CrossVector = glm::cross(TargetVector, ThisVector);
  // The cross product gives the side: looking along +z at a target on +x, its y is -1, so the
  // angle becomes -90.
  if (CrossVector.y < 0) angle = -angle;
  float yaw = arrowT->localEulerAngles().y;
  if (yaw > 180) yaw -= 360;
  arrangle = -yaw;
  if (angle >= kBehind || angle <= -kBehind) return;
  diff = angle - arrangle;
  // The dead band is 4 degrees wide in all, as wide as one step, so a step cannot carry the arrow
  // past it and make it jitter.
  if (angle > arrangle + kRest)
    arrowT->Rotate(Vector3(0, -kStep, 0));
  else if (angle < arrangle - kRest)
    arrowT->Rotate(Vector3(0, kStep, 0));
}
