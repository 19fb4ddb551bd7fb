/*
 * The movers capture their starting values in Start and step their own transform from Update.
 * Motion waits for its Move90Deg handler, while SimpleMoving picks one movement by Move and counts
 * down the lock that Trigger sets. PontAndClick steers toward a marker, builds up speed and passes
 * it to both controller and animator, then pulls the marker to itself on arrival.
 */
#include "game/creatures/Movers.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/render/Animator.h"
#include "game/core/GameStat.h"

using namespace engine;

void Motion::Reflect(TypeBuilder<Motion>& t) { t.Handler("Move90Deg", &Motion::Move90Deg); }
TARNEL_IMPLEMENT(Motion, "Motion")

void Motion::Start() {
  ThisObject = gameObject();
  ThisObjectT = transform();
  ThisObjectP = transform()->position();
  ThisObjectEulerRotation = transform()->eulerAngles();
  FromTo = Vector2(ThisObjectEulerRotation.x, ThisObjectEulerRotation.x - 90);
}

void Motion::Update() {
  if (!StartMove90Deg) return;
  // The remaining angle the short way round.
  float left = Math::Repeat360(FromTo.y - FromTo.x);
  // A start pitch of 10 gives a target of -80; the difference of -90 wraps to 270 and comes back
  // to -90 here.
  if (left > 180) left -= 360;
  // Each frame covers the fraction deltaTime of what is left, so the swing slows near its target:
  // with 90 degrees left, a 0.02 s frame turns 1.8. The clamp keeps a frame longer than a second
  // from overshooting.
  FromTo.x += std::clamp(Time::Current().deltaTime, 0.f, 1.f) * left;
  transform()->SetEulerAngles(Vector3(FromTo.x, ThisObjectEulerRotation.y, ThisObjectEulerRotation.z));
}

void SimpleMoving::Reflect(TypeBuilder<SimpleMoving>& t) {
  RegisterEnum<SimpleMoving::Motion>("SimpleMoving.Motion", {{"FlyAround", Motion::FlyAround},
                                                             {"Popup", Motion::Popup},
                                                             {"Rotation", Motion::Rotation},
                                                             {"LookAtPlayer", Motion::LookAtPlayer}});
  t.Field("On", &SimpleMoving::On);
  t.Field("ObjectToRotateAround", &SimpleMoving::ObjectToRotateAround);
  t.Field("RotateAroundSpeed", &SimpleMoving::RotateAroundSpeed);
  t.Field("Move", &SimpleMoving::Move);
  t.Handler("Trigger", &SimpleMoving::Trigger);
}
TARNEL_IMPLEMENT(SimpleMoving, "SimpleMoving")

void SimpleMoving::Start() {
  // The placed position is kept as the target, and Update raises the object back to it.
  if (Move == Motion::Popup) {
    ObjectToRotateAroundP = transform()->position();
    transform()->SetPosition(ObjectToRotateAroundP - Vector3(0, kPopupDepth, 0));
  }
  if (Move == Motion::LookAtPlayer) {
    Player = GameObject::FindWithTag("Player");
    if (Player) PlayerT = Player->transform();
  }
}

void SimpleMoving::Update() {
  const float dt = Time::Current().deltaTime;
  Transform* t = transform();
  switch (Move) {
    case Motion::FlyAround:
      if (GameObject* c = ObjectToRotateAround.get())
        t->RotateAround(c->transform()->position(), Vector3(0, 1, 0), RotateAroundSpeed * dt);
      break;
    case Motion::Popup:
      // Moves by a fraction of the remaining way: at speed 10 a 0.02 s frame covers a fifth, which
      // is 1 of the first 5 units.
      t->SetPosition(glm::mix(t->position(), ObjectToRotateAroundP, std::clamp(RotateAroundSpeed * dt, 0.f, 1.f)));
      break;
    case Motion::Rotation:
      t->Rotate(Vector3(0, 0, StartRotTime * dt));
      // The inner max keeps a spin already faster than RotateAroundSpeed from being cut down. From
      // rest, the default speed of 10 is reached in one second.
      if (On)
        StartRotTime = std::min(StartRotTime + kSpinUp * dt, std::max(RotateAroundSpeed, StartRotTime));
      else if (StartRotTime > 0)
        StartRotTime = std::max(0.f, StartRotTime - kSpinUp * dt);
      break;
    case Motion::LookAtPlayer:
      if (Transform* p = PlayerT.get()) t->LookAt(p->position());
      break;
  }
  if (CollDown != 0) CollDown -= 1;
}

// Calls that come before Update has counted the lock down to zero are dropped. On is read by the
// Rotation movement alone.
void SimpleMoving::Trigger() {
  if (CollDown != 0) return;
  CollDown = kToggleFrames;
  On = !On;
}

void PontAndClick::Reflect(TypeBuilder<PontAndClick>& t) {
  t.Field("Speed", &PontAndClick::Speed);
  t.Field("CurrWaypoint", &PontAndClick::CurrWaypoint);
  t.Field("DamageOnWeapon", &PontAndClick::DamageOnWeapon);
}
TARNEL_IMPLEMENT(PontAndClick, "PontAndClick")

void PontAndClick::Start() {
  ThisChar = gameObject();
  ThisCharT = transform();
  CharAnim = GetComponent<Animator>() ? GetComponent<Animator>() : gameObject()->GetComponentInChildren<Animator>(true);
  CharCtrl = GetComponent<CharacterController>();
}

void PontAndClick::Update() {
  const float dt = Time::Current().deltaTime;
  Transform* t = transform();
  Animator* anim = CharAnim.get();
  if (GameStat::PlayerHP > 0) {
    if (Transform* w = CurrWaypoint.get()) {
      const Vector3 here = t->position();
      // Taken at the walker's own height, so the distance is horizontal and LookAt does not tilt
      // the body.
      GoToPoint = Vector3(w->position().x, here.y, w->position().z);
      WayDist = Math::Distance(here, GoToPoint);
      RayChar = here + Vector3(0, 1, 0);
      forward = t->forward();
      // Its own controller is switched off for the ray, which would otherwise find the character itself.
      CharacterController* cc = CharCtrl.get();
      if (cc) cc->SetEnabled(false);
      if (Physics::Raycast(RayChar, forward, 1.f)) MovingSpeed = 0;
      if (cc) cc->SetEnabled(true);
      if (WayDist > 0.5f) {
        t->LookAt(GoToPoint);
        if (MovingSpeed < Speed) MovingSpeed += kAcceleration * dt;
      }
      // With the marker pulled to the walker the next distance is zero, so it stays stopped until
      // something moves the marker. Between 0.4 and 0.5 it coasts without turning or speeding up.
      if (WayDist < 0.4f) {
        MovingSpeed = 0;
        w->SetPosition(here);
      }
    }
    if (CharacterController* cc = CharCtrl.get()) cc->SimpleMove(t->forward() * MovingSpeed);
    if (anim) anim->SetFloat("Speed", MovingSpeed);
  }
  // This is the player's health, sent after walking has stopped too, so the animator sees it reach
  // zero.
  if (anim) anim->SetFloat("HP", GameStat::PlayerHP);
}

void GoPoint::Reflect(TypeBuilder<GoPoint>&) {}
TARNEL_IMPLEMENT(GoPoint, "GoPoint")
