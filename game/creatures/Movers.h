#pragma once
// Small components that move scene objects by code: a lid that swings down, objects that circle, rise out
// of the ground, spin up and down or keep facing the player, a character walking to a marker, and the
// plain marker itself.
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Animator;
class CharacterController;
class Transform;
}  // namespace engine

// Swings its object 90 degrees down about X once told to, easing out.
class Motion : public engine::Component {
  TARNEL_COMPONENT(Motion, engine::Component)

 public:
  engine::Handle<engine::GameObject> ThisObject;
  engine::Handle<engine::Transform> ThisObjectT;
  engine::Vector3 ThisObjectP{0, 0, 0};
  engine::Vector3 ThisObjectEulerRotation{0, 0, 0};
  engine::Vector2 FromTo{0, 0};  // current pitch, target pitch
  bool StartMove90Deg = false;

  void Move90Deg() { StartMove90Deg = true; }
  void Start() override;
  void Update() override;
};

class SimpleMoving : public engine::Component {
  TARNEL_COMPONENT(SimpleMoving, engine::Component)

 public:
  enum class Motion { FlyAround = 0, Popup = 1, Rotation = 2, LookAtPlayer = 3 };

  bool On = true;
  engine::Handle<engine::GameObject> ObjectToRotateAround;
  float RotateAroundSpeed = 10;
  Motion Move = Motion::FlyAround;

  engine::Handle<engine::GameObject> Player;
  engine::Handle<engine::Transform> PlayerT;
  engine::Vector3 ObjectToRotateAroundP{0, 0, 0};
  float StartRotTime = 0;  // current spin speed, degrees per second
  float CollDown = 0;      // frames until the next toggle is taken

  static constexpr float kPopupDepth = 5;
  static constexpr float kSpinUp = 10;  // degrees per second, each second
  static constexpr float kToggleFrames = 100;

  void Trigger();
  void Start() override;
  void Update() override;
};

// Walks a character with a controller to its waypoint and drives the walk animation.
class PontAndClick : public engine::Component {
  TARNEL_COMPONENT(PontAndClick, engine::Component)

 public:
  float Speed = 1;
  engine::Handle<engine::Transform> CurrWaypoint;
  std::array<int, 10> DamageOnWeapon{};

  engine::Handle<engine::GameObject> ThisChar;
  engine::Handle<engine::Transform> ThisCharT;
  engine::Handle<engine::Animator> CharAnim;
  engine::Handle<engine::CharacterController> CharCtrl;
  engine::Vector3 GoToPoint{0, 0, 0};
  float WayDist = 0;
  engine::Vector3 RayChar{0, 0, 0};
  engine::Vector3 forward{0, 0, 1};
  float MovingSpeed = 0;

  static constexpr float kAcceleration = 2;

  void Start() override;
  void Update() override;
};

// A plain marker for walkers and scripts.
class GoPoint : public engine::Component {
  TARNEL_COMPONENT(GoPoint, engine::Component)
};
