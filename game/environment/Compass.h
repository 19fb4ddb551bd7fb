#pragma once
// An arrow that turns, 4 degrees a frame at most, towards a target in the direction the camera looks;
// a target behind the camera leaves it as it is.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class Compass : public engine::Component {
  TARNEL_COMPONENT(Compass, engine::Component)

 public:
  static constexpr float kStep = 4;    // degrees a frame
  static constexpr float kRest = 2;    // degrees of play
  static constexpr float kBehind = 177;

  engine::Handle<engine::GameObject> PointToObject;
  engine::Handle<engine::GameObject> Arrow;
  engine::Handle<engine::Transform> PointToObjectT, ArrowT, CamT;
  engine::Vector3 ThisVector{0, 0, 0}, TargetVector{0, 0, 0}, CrossVector{0, 0, 0};
  float angle = 0, arrangle = 0, diff = 0;

  // The story points the compass at an object.
  void Init(engine::GameObject* Obj);
  void Start() override;
  void Update() override;
};
