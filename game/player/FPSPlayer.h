#pragma once
// The first-person player: turns by mouse or drag, walks by keys, touch stick or gamepad, crouches,
// hops, takes fall damage, follows food and water with its health, switches its torch and pushes
// loose bodies. Holds objects in front of the camera for dialogs that show an item.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Light;
class Rigidbody;
}  // namespace engine

class FPSPlayer : public engine::Component {
  TARNEL_COMPONENT(FPSPlayer, engine::Component)

 public:
  float PlayerInitSpeed = 3;
  bool DamageOnFall = true;
  bool PlayerIsJumping = true;
  bool Regeneration = false;
  // The torch; when unset, the light on the camera serves, or a spot light made there.
  engine::Handle<engine::Light> Flare;
  int LightItemID = -1;

  engine::Vector2 PlayerLook{0, 0};
  engine::Vector2 touchPosition{0, 0};
  engine::Vector3 MovingVector{0, 0, 0};
  engine::Vector3 PlayerFwd{0, 0, 0};
  engine::Vector3 HitForce{0, 0, 0};
  engine::Handle<engine::Rigidbody> HitBody;
  int CrDelay = 0;
  int LightDelay = 0;
  int RightFingerTouch = -1;
  float FallingTime = 0;
  float StrafeSpeedI = 0;
  float PlayerSpeedI = 0;
  float RegenDelay = 0;
  float rotation = 0;
  bool CrounchBool = false;
  bool RunLatched = false;  // running, when a press of the run key toggles it
  bool RunNow = false;      // this frame's run, held or toggled as the settings say
  int XMove = 0, YMove = 0, XLook = 0, YLook = 0;
  engine::Handle<engine::Transform> PlayerCameraT;
  engine::Rect TouchRotationRect;

  static inline engine::Handle<engine::GameObject> GrabPoint;
  static inline engine::Handle<engine::GameObject> TakenItem;
  static inline engine::Handle<engine::Transform> TakenItemParent;
  static inline engine::Quaternion TakenItemRotation{1, 0, 0, 0};
  static inline engine::Vector3 TakenItemPlace{0, 0, 0};
  static inline engine::Vector3 TakenItemSize{1, 1, 1};
  // Put back where it was taken from; kept apart from the parent, since an object at the root has none.
  static inline bool TakenItemPutBack = false;

  static constexpr float kPitchLimit = 60;
  static constexpr float kTouchLookScale = 65;  // drag across the whole width = 65 look units
  static constexpr float kMouseLookScale = 0.15f;  // mouse and right-stick axes to look units

  void TakeDamage(float TakenDamage);
  void SpecialAttack(float TakenDamage);
  void Crounch();
  // A region the player stands in turns health regeneration on (1) or off (0).
  void SetRegeneration(int on) { Regeneration = on != 0; }
  void LightOnOff();
  void LightOnOffH();
  void LookAtThis(engine::GameObject* LookAt);
  void Forward();
  void Backward();
  void Left();
  void Right();

  // Hangs the object half a unit in front of the camera, centred on its collider.
  static void PlayerGrabItem(engine::GameObject* ItemToGrab, bool PutToSamePlace,
                             const engine::Vector3& PositionCorrection);
  static void PlayerReleaceItem();

  // Fall damage for the time counted in the air (4 per second): nothing below 3.5, else the count
  // times 5 rounded to the nearest, halves to even.
  static float FallDamage(float fallingTime);
  // This frame's forward and sideways speeds from the stick steps, then the keys.
  static float ForwardSpeed(float v, int yMove, bool w, bool shift, bool s);
  static float StrafeSpeed(float v, int xMove, bool a, bool d);

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnControllerColliderHit(const engine::ControllerColliderHit& hit) override;

 private:
  void ReadLook();
  engine::Light* Torch();
  float TorchOnIntensity = 0;  // the torch's own intensity, read before Awake switches it off
};
