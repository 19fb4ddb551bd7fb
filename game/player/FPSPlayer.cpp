/*
 * Runs the first-person player: health over time, looking, crouching, falling, walking, the torch
 * and the item held before the eye. Each frame Update first checks Playing, then ReadLook turns
 * mouse, gamepad or touches into PlayerLook and the step codes XMove and YMove, which ForwardSpeed
 * and StrafeSpeed convert to speeds for the CharacterController. Awake has to come first, since it
 * finds the camera that the torch and the pitch depend on and creates GrabPoint for held items.
 * Health, menus and the on-screen joystick are shared with the rest of the game through GameStat.
 */
#include "game/player/FPSPlayer.h"

#include <algorithm>
#include <cfenv>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/ControllerColliderHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "game/core/GameStat.h"
#include "game/core/KeyBindings.h"
#include "game/core/PlayerSettings.h"
#include "game/core/TarnelCore.h"
#include "game/player/Joystick.h"

using namespace engine;

void FPSPlayer::Reflect(TypeBuilder<FPSPlayer>& t) {
  t.Field("PlayerInitSpeed", &FPSPlayer::PlayerInitSpeed);
  t.Field("DamageOnFall", &FPSPlayer::DamageOnFall);
  t.Field("PlayerIsJumping", &FPSPlayer::PlayerIsJumping);
  t.Field("Regeneration", &FPSPlayer::Regeneration);
  t.Field("Flare", &FPSPlayer::Flare);
  t.Field("LightItemID", &FPSPlayer::LightItemID);
  t.Field("PlayerLook", &FPSPlayer::PlayerLook);
  t.Field("MovingVector", &FPSPlayer::MovingVector);
  t.Field("PlayerFwd", &FPSPlayer::PlayerFwd);
  t.Field("HitForce", &FPSPlayer::HitForce);
  t.Field("CrDelay", &FPSPlayer::CrDelay);
  t.Field("LightDelay", &FPSPlayer::LightDelay);
  t.Field("RightFingerTouch", &FPSPlayer::RightFingerTouch);
  t.Field("FallingTime", &FPSPlayer::FallingTime);
  t.Field("StrafeSpeedI", &FPSPlayer::StrafeSpeedI);
  t.Field("PlayerSpeedI", &FPSPlayer::PlayerSpeedI);
  t.Field("RegenDelay", &FPSPlayer::RegenDelay);
  t.Handler("SetRegeneration", &FPSPlayer::SetRegeneration);
  t.Field("rotation", &FPSPlayer::rotation);
  t.Field("CrounchBool", &FPSPlayer::CrounchBool);
  t.Field("XMove", &FPSPlayer::XMove);
  t.Field("YMove", &FPSPlayer::YMove);
  t.Field("XLook", &FPSPlayer::XLook);
  t.Field("YLook", &FPSPlayer::YLook);
  t.Static("GrabPoint", &FPSPlayer::GrabPoint);
  t.Static("TakenItem", &FPSPlayer::TakenItem);
  t.Handler("TakeDamage", &FPSPlayer::TakeDamage);
  t.Handler("SpecialAttack", &FPSPlayer::SpecialAttack);
  t.Handler("Crounch", &FPSPlayer::Crounch);
  t.Handler("LightOnOff", &FPSPlayer::LightOnOff);
  t.Handler("LightOnOffH", &FPSPlayer::LightOnOffH);
  t.Handler("LookAtThis", &FPSPlayer::LookAtThis);
  t.Handler("Forward", &FPSPlayer::Forward);
  t.Handler("Backward", &FPSPlayer::Backward);
  t.Handler("Left", &FPSPlayer::Left);
  t.Handler("Right", &FPSPlayer::Right);
}
TARNEL_IMPLEMENT(FPSPlayer, "FPSPlayer")

namespace {
constexpr float kRegenPeriod = 2;  // seconds of game time between health steps
constexpr float kVitalFloor = 30;  // food and water below this hurt, above it heal
constexpr int kToggleDelay = 20;   // frames between two crouch or light toggles
constexpr float kTorchOn = 2;      // intensity of a torch made without one in the rig
constexpr float kStandHeight = 2, kCrouchHeight = 1;
constexpr float kFallRate = 4;  // fall counter per second in the air
constexpr float kHurtingFall = 3.5f;
constexpr float kStandPush = -30;  // standing on a body presses it down
constexpr float kPushScale = 50;   // walking into a body pushes it by the velocity times this

// One failed condition stops the whole of Update, including regeneration, the toggle delays and
// the fall counter. An overlay page still passes, but Update locks the pointer only in the Playing
// state.
bool Playing() {
  return GameStat::PlayerHP > 0 && TarnelCore::LoadingScreen <= 0 && GameStat::ConvState == 0 &&
         GameStat::Turn == 0 && GameStat::InvState == 0 && GameStat::MenState >= MenuState::OverlayPage;
}
}  // namespace

// Takes the fall counter, not seconds. It grows by kFallRate, 4 per second, so falls shorter than
// 0.875 s are free. A full second gives 4 and costs 20; a counter of 3.5 gives 17.5, which rounds
// to 18, while 4.5 gives 22.5, which rounds to 22.
float FPSPlayer::FallDamage(float fallingTime) {
  if (fallingTime < kHurtingFall) return 0;
  // nearbyint follows the rounding mode, which is to nearest with halves to even unless changed.
  const int saved = std::fegetround();
  std::fesetround(FE_TONEAREST);
  const float damage = std::nearbyint(fallingTime * 5);
  // The rounding mode belongs to the whole thread, so it is put back before other float code runs.
  std::fesetround(saved);
  return damage;
}

// Negative steps go forward, and the larger ones run. The order of the tests is the priority: a
// forward step, then the forward key, then a backward step, then the back key. With v = 3, step -4
// gives 6, step 2 gives -1.5 and the back key gives -3. The run flag matters only for the key, as
// steps already carry their pace.
float FPSPlayer::ForwardSpeed(float v, int yMove, bool w, bool shift, bool s) {
  if (yMove == -4 || yMove == -3) return 2 * v;
  if (yMove == -2 || yMove == -1) return v;
  if (w) return shift ? 2 * v : v;
  if (yMove == 3 || yMove == 4) return -v;
  if (yMove == 1 || yMove == 2) return -0.5f * v;
  if (s) return -v;
  return 0;
}

// A positive result means left; Update flips the sign when it builds the vector. Steps win over
// keys, and left wins if both keys are held. With v = 4, step 2 gives 4 and the left key gives 6.
float FPSPlayer::StrafeSpeed(float v, int xMove, bool a, bool d) {
  if (xMove == 1 || xMove == 2) return v;
  if (xMove == 3 || xMove == 4) return 1.5f * v;
  if (xMove == -1 || xMove == -2) return -v;
  if (xMove == -3 || xMove == -4) return -1.5f * v;
  if (a) return 1.5f * v;
  if (d) return -1.5f * v;
  return 0;
}

void FPSPlayer::Awake() {
  if (Camera* cam = Camera::main()) PlayerCameraT = cam->transform();
  // Torch() notes the level's intensity in TorchOnIntensity before it is zeroed here. Zeroing the
  // light first would lose that brightness, and switching on would use kTorchOn instead.
  if (Light* torch = Torch()) torch->intensity = 0;
  RightFingerTouch = -1;
  if (PlayerCameraT) {
    GameObject* grab = GameObject::Create("GrabPoint");
    grab->transform()->SetParent(PlayerCameraT.get(), false);
    grab->transform()->SetLocalRotation(Quaternion(1, 0, 0, 0));
    GrabPoint = grab;
  }
}

void FPSPlayer::OnEnable() {
  GameStat::FPSGame = true;
}

void FPSPlayer::OnDisable() {
  GameStat::FPSGame = false;
  // Update no longer runs on a disabled player, so the pointer has to be released here or it would
  // stay locked.
  Input::SetCursorLocked(false);
}

void FPSPlayer::Start() {
  CrounchBool = false;
}

// Finds or makes the light on first use and keeps it in Flare. The result is null when there is
// neither a Flare nor a camera, so callers must test it. The on-brightness is recorded once, while
// TorchOnIntensity is still unset; a light found at 0 gets kTorchOn.
Light* FPSPlayer::Torch() {
  if (!Flare && PlayerCameraT) {
    GameObject* cam = PlayerCameraT->gameObject();
    Light* light = cam->GetComponentInChildren<Light>(true);
    if (!light) {
      // No torch in the level's rig: the player still gets one, like the rig's.
      light = cam->AddComponent<Light>();
      light->type = LightType::Spot;
      light->color = Color(1, 0.92f, 0.78f);
      light->intensity = kTorchOn;
      light->range = 16;
      light->spotAngle = 50;
      light->shadows = true;
    }
    Flare = light;
  }
  Light* light = Flare.get();
  // Switched on, the torch shines as bright as its level set it.
  if (light && TorchOnIntensity <= 0) TorchOnIntensity = light->intensity > 0 ? light->intensity : kTorchOn;
  return light;
}

void FPSPlayer::ReadLook() {
  const int W = Input::screenWidth(), H = Input::screenHeight();
  // The right 70 percent of the screen steers the view: at a width of 1000, touches from x = 300
  // on.
  TouchRotationRect = Rect(0.3f * W, 0, 0.7f * W, static_cast<float>(H));
  const int touches = Input::touchCount();
  if (touches == 0) {
    // Mouse or the gamepad's right stick, scaled by the desktop look setting.
    PlayerLook = Vector2(Input::GetAxis("Mouse X"), Input::GetAxis("Mouse Y")) * kMouseLookScale;
    if (GameStat::InvertLook) PlayerLook.y = -PlayerLook.y;
    // The gamepad's left stick walks in the stick's steps; the keys keep their own speeds.
    const bool wasd = KeyBindings::Held(KeyAction::Forward) || KeyBindings::Held(KeyAction::StrafeLeft) ||
                      KeyBindings::Held(KeyAction::Backward) || KeyBindings::Held(KeyAction::StrafeRight);
    // Steps outrank most keys in the speed functions, so the stick is read only when no walking
    // key is held; XMove and YMove then stay at the zeros Update left. The axes are negated
    // because positive XMove means left and negative YMove means forward.
    if (!wasd) {
      const bool run = RunNow;
      // The stick alone: keys walk through their binding rows only, so a rebound key is the one that walks.
      XMove = Joystick::PadStep(-Input::GetAxis("Stick Horizontal"), run);
      YMove = Joystick::PadStep(-Input::GetAxis("Stick Vertical"), run);
    }
    return;
  }
  // RightFingerTouch is an index into the current touches, not a lasting finger id. A touch in the
  // steering area claims it; touches elsewhere are passed over until one has.
  for (int i = 0; i < touches; ++i) {
    Vector2 p = Input::GetTouch(i).position;
    p.y = H - p.y;
    if (TouchRotationRect.Contains(p))
      RightFingerTouch = i;
    else if (RightFingerTouch == -1)
      continue;
    if (RightFingerTouch >= touches) {  // the steering finger's slot went with an earlier lift
      RightFingerTouch = -1;
      PlayerLook = Vector2(0, 0);
      continue;
    }
    const Touch t = Input::GetTouch(RightFingerTouch);
    // Dividing by the screen size makes a swipe across the same share of the screen turn the view
    // equally at every resolution.
    PlayerLook = Vector2(kTouchLookScale * t.deltaPosition.x / W, kTouchLookScale * t.deltaPosition.y / W);
    if (t.phase == TouchPhase::Stationary) PlayerLook = Vector2(0, 0);
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
      RightFingerTouch = -1;
      PlayerLook = Vector2(0, 0);
    }
  }
  if (GameStat::InvertLook) PlayerLook.y = -PlayerLook.y;
  XMove = GameStat::JoyInputX;
  YMove = GameStat::JoyInputY;
  XLook = GameStat::JoyInputRX;
  YLook = GameStat::JoyInputRY;
}

void FPSPlayer::Update() {
  const bool playing = Playing();
  // The mouse looks around while playing on a desktop; menus, dialogs and the inventory need the pointer.
  const bool desktop = GameStat::DetectedPlatform == 0 || GameStat::DetectedPlatform == 3;
  Input::SetCursorLocked(desktop && playing && GameStat::MenState == MenuState::Playing);
  if (!playing) return;
  const float dt = Time::Current().deltaTime;

  // Health is both gained and lost here, only while Regeneration is on, and the delay runs in game
  // time: with TimeModifer at 2 a step comes every second. Healing needs food and water both above
  // 30, while each one below 30 costs a point, so 20 and 20 cost 2. At exactly 30 a value neither
  // heals nor hurts.
  if (Regeneration) {
    if (RegenDelay > 0) {
      RegenDelay -= dt * GameStat::TimeModifer;
    } else {
      RegenDelay = kRegenPeriod;
      if (GameStat::PlayerHP < GameStat::PlayerMaxHP && GameStat::PlayerWater > kVitalFloor &&
          GameStat::PlayerFood > kVitalFloor)
        GameStat::PlayerHP += 1;
      if (GameStat::PlayerWater < kVitalFloor && GameStat::PlayerHP > 0) GameStat::PlayerHP -= 1;
      // Health is tested again because the water loss may just have used the last point.
      if (GameStat::PlayerFood < kVitalFloor && GameStat::PlayerHP > 0) GameStat::PlayerHP -= 1;
    }
  }
  // TimeStat 3 stops looking and walking but comes after regeneration; TimeStat 2, tested further
  // down, stops only the walk.
  if (GameStat::TimeStat == 3) return;

  // RunNow must be settled before ReadLook, which uses it to choose the gamepad's walking or
  // running steps.
  if (PlayerSettings::ToggleRun) {
    if (KeyBindings::Pressed(KeyAction::Run)) RunLatched = !RunLatched;
    RunNow = RunLatched;
  } else {
    RunNow = KeyBindings::Held(KeyAction::Run);
  }
  ReadLook();
  const float turn = 6 * GameStat::ContrlSensetinity;
  // Yaw turns the whole body, so walking follows the view; pitch tilts only the camera, so looking
  // down does not steer the walk into the ground.
  transform()->Rotate(Vector3(0, PlayerLook.x * turn, 0), false);
  // The pitch is summed and clamped in a field of its own and then written to the camera whole, so
  // the limit holds whatever the input.
  rotation = std::clamp(rotation + PlayerLook.y * turn, -kPitchLimit, kPitchLimit);
  if (PlayerCameraT) {
    const float yaw = PlayerCameraT->localEulerAngles().y;
    PlayerCameraT->SetLocalEulerAngles(Vector3(-rotation, yaw, 0));
  }

  // Both delays count frames, and they drop before the crouch test, so a toggle works again on the
  // 20th frame after the last. With held crouch, a key released during the delay still differs
  // from CrounchBool, so the player stands up once the delay ends.
  if (CrDelay != 0) --CrDelay;
  if (LightDelay != 0) --LightDelay;
  // Toggled, a press crouches and the next stands; held, the player stays down while the key is.
  if (PlayerSettings::ToggleCrouch ? KeyBindings::Pressed(KeyAction::Crouch)
                                   : KeyBindings::Held(KeyAction::Crouch) != CrounchBool)
    Crounch();

  CharacterController* cc = GetComponent<CharacterController>();
  if (cc && cc->isGrounded()) {
    // Each grounded frame with the key held lifts the player by one unit. PlayerIsJumping is only
    // a permission read here; it does not report a jump in progress.
    if (PlayerIsJumping && KeyBindings::Held(KeyAction::Jump)) cc->Move(transform()->up());
    if (FallingTime > 0) {
      const float damage = FallDamage(FallingTime);
      if (damage > 0 && DamageOnFall) GameStat::DamagePlayer(damage, 0);
      // Clearing the counter on landing charges each fall once, and it happens even when
      // DamageOnFall is off.
      FallingTime = 0;
    }
  } else if (cc) {
    FallingTime += kFallRate * dt;
  }

  const float v = PlayerInitSpeed;
  PlayerSpeedI = ForwardSpeed(v, YMove, KeyBindings::Held(KeyAction::Forward), RunNow,
                              KeyBindings::Held(KeyAction::Backward));
  StrafeSpeedI =
      StrafeSpeed(v, XMove, KeyBindings::Held(KeyAction::StrafeLeft), KeyBindings::Held(KeyAction::StrafeRight));
  // The steps last one frame. ReadLook leaves them alone while a walking key is held, so an old
  // stick step would otherwise keep moving the player.
  XMove = YMove = 0;
  if (GameStat::TimeStat == 2) return;

  MovingVector = Vector3(-StrafeSpeedI, 0, PlayerSpeedI);
  // A speed in world space; no frame time is multiplied in before SimpleMove.
  PlayerFwd = transform()->TransformDirection(MovingVector);
  if (cc && cc->enabled()) cc->SimpleMove(PlayerFwd);
}

void FPSPlayer::OnControllerColliderHit(const ControllerColliderHit& hit) {
  HitBody = hit.rigidbody;
  if (!hit.rigidbody || hit.rigidbody->isKinematic) return;
  // A move pointing clearly downward counts as standing on the body and presses it with a fixed
  // 30. Any other contact pushes along the player's velocity: at 4 units per second the force is
  // 200.
  HitForce =
      hit.moveDirection.y < -0.3f ? Vector3(0, kStandPush, 0) : hit.controller->velocity() * kPushScale;
  hit.rigidbody->AddForceAtPosition(HitForce, hit.point);
}

void FPSPlayer::TakeDamage(float TakenDamage) {
  GameStat::DamagePlayer(TakenDamage, 0);
}

void FPSPlayer::SpecialAttack(float TakenDamage) {
  GameStat::DamagePlayer(TakenDamage, 1);
}

// Messages and the crouch key share this delay, so neither can toggle twice in quick succession.
// The state flips even without a controller; only the height change is skipped.
void FPSPlayer::Crounch() {
  if (CrDelay != 0) return;
  CrDelay = kToggleDelay;
  CharacterController* cc = GetComponent<CharacterController>();
  CrounchBool = !CrounchBool;
  if (cc) cc->SetHeight(CrounchBool ? kCrouchHeight : kStandHeight);
}

void FPSPlayer::LightOnOff() {
  // An id of -1 means the torch needs no item. Otherwise the inventory entry must be non-zero, and
  // the range is checked before the lookup; other ids do nothing. LightOnOffH toggles without
  // asking for the item.
  if (LightItemID == -1 || (LightItemID >= 0 && LightItemID < static_cast<int>(TarnelCore::Item.size()) &&
                            TarnelCore::Item[static_cast<size_t>(LightItemID)] != 0))
    LightOnOffH();
}

void FPSPlayer::LightOnOffH() {
  if (LightDelay != 0) return;
  LightDelay = kToggleDelay;
  // Off is an intensity of 0, not a disabled light, so the intensity itself is the on/off state.
  if (Light* torch = Torch()) torch->intensity = torch->intensity > 0 ? 0 : TorchOnIntensity;
}

void FPSPlayer::LookAtThis(GameObject* LookAt) {
  if (!LookAt) return;
  const Vector3 target = LookAt->transform()->position();
  // The target is taken at the player's own height, so the body turns only sideways and stays
  // upright.
  transform()->LookAt(Vector3(target.x, transform()->position().y, target.z));
}

void FPSPlayer::Forward() {
  PlayerSpeedI = PlayerInitSpeed;
}
void FPSPlayer::Backward() {
  PlayerSpeedI = -0.5f * PlayerInitSpeed;
}
void FPSPlayer::Left() {
  StrafeSpeedI = PlayerInitSpeed;
}
void FPSPlayer::Right() {
  StrafeSpeedI = -PlayerInitSpeed;
}

void FPSPlayer::PlayerGrabItem(GameObject* ItemToGrab, bool PutToSamePlace,
                               const Vector3& PositionCorrection) {
  // Grabbing the held item again is ignored; going on would save its place in front of the camera
  // as the place to return it to.
  if (!ItemToGrab || ItemToGrab == TakenItem.get() || !GrabPoint || !TarnelCore::PlayerCameraT) return;
  Transform* item = ItemToGrab->transform();
  Transform* grab = GrabPoint->transform();
  TakenItem = ItemToGrab;
  TakenItemPutBack = PutToSamePlace;
  if (PutToSamePlace) {
    TakenItemParent = item->parent();
    TakenItemRotation = item->rotation();
    TakenItemPlace = item->position();
  } else {
    TakenItemParent = nullptr;
  }
  // Changing parents can alter the local scale, so the original is kept for the release.
  TakenItemSize = item->localScale();
  grab->SetPosition(item->position());
  item->SetParent(grab);
  item->SetLocalRotation(Quaternion(1, 0, 0, 0));
  // Despite its name, PositionCorrection is applied as rotation angles, on top of the fixed pose
  // relative to GrabPoint.
  item->Rotate(PositionCorrection, false);
  // Re-hang it by the centre of its collider, so it sits centred in front of the eye.
  item->SetParent(nullptr);
  // The item is detached at this point, so moving GrabPoint to the collider's centre does not drag
  // it along. Once re-attached, it follows by that centre, and the last line brings the centre
  // half a unit in front of the camera. Without a collider the item's own origin is used.
  if (auto* col = ItemToGrab->GetComponentInChildren<Collider>()) grab->SetPosition(col->bounds().center);
  item->SetParent(grab);
  Transform* cam = TarnelCore::PlayerCameraT.get();
  grab->SetPosition(cam->position() + 0.5f * cam->forward());
}

void FPSPlayer::PlayerReleaceItem() {
  if (!TakenItem) return;  // nothing held: a script asked twice
  Transform* item = TakenItem->transform();
  if (TakenItemPutBack) {
    // The parent comes first, because the saved rotation and position are world values that a
    // later change of parent could disturb. The local scale follows last, as it is relative to the
    // restored parent.
    item->SetParent(TakenItemParent.get());
    item->SetRotation(TakenItemRotation);
    item->SetPosition(TakenItemPlace);
  }
  item->SetLocalScale(TakenItemSize);
  // Emptying TakenItem lets the same object be grabbed again. Without put-back, only the scale has
  // been restored and the parent is left as it is.
  TakenItem = nullptr;
}
