#include "game/player/SavableObject.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/core/GameStat.h"
#include "game/core/TarnelCore.h"
#include "game/player/Interactor.h"

using namespace engine;

void SavableObject::Reflect(TypeBuilder<SavableObject>& t) {
  t.Field("ObjectHP", &SavableObject::ObjectHP);
  t.Field("ThisID", &SavableObject::ThisID);
  t.Field("ThisName", &SavableObject::ThisName);
  t.Field("ThisObject", &SavableObject::ThisObject);
  t.Field("TakeDelay", &SavableObject::TakeDelay);
  t.Field("OwnMass", &SavableObject::OwnMass);
  t.Field("TakenJoint", &SavableObject::TakenJoint);
  t.Field("Count", &SavableObject::Count);
  t.Handler("Take", &SavableObject::Take);
  t.Handler("OnJointBreak", &SavableObject::JointBroke);
}
TARNEL_IMPLEMENT(SavableObject, "SavableObject")

namespace {
constexpr int kSlots = static_cast<int>(std::tuple_size_v<decltype(GameStat::AllSavedObjectName)>);

float Degrees360(float a) {
  a = std::fmod(a, 360.f);
  return a < 0 ? a + 360.f : a;
}
}  // namespace

void SavableObject::Start() {
  ThisObject = gameObject();
  ThisName = gameObject()->name();
  if (auto* body = GetComponent<Rigidbody>()) OwnMass = body->mass;
  AddThis();
}

void SavableObject::Update() {
  if (TakeDelay > 0) TakeDelay -= Time::Current().deltaTime;
  if (ThisID != -1) SaveObject();
}

void SavableObject::AddThis() {
  for (Count = kSlots; Count-- > 0;) {
    if (GameStat::AllSavedObjectName[static_cast<size_t>(Count)] != ThisName) continue;
    const size_t i = static_cast<size_t>(Count);
    transform()->SetPosition(GameStat::AllSavedObjectPosition[i]);
    transform()->SetEulerAngles(GameStat::AllSavedObjectRotation[i]);
    if (auto* body = GetComponent<Rigidbody>()) body->SetVelocity({0, 0, 0});  // it rests where it was left
    ThisID = Count;
    ObjectHP = GameStat::AllSavedHP[i];
    return;
  }
  for (Count = kSlots; Count-- > 0;) {
    if (!GameStat::AllSavedObjectName[static_cast<size_t>(Count)].empty()) continue;
    ThisID = Count;
    GameStat::AllSavedObjectName[static_cast<size_t>(Count)] = ThisName;
    SaveObject();
    return;
  }
}

void SavableObject::SaveObject() {
  if (ThisID < 0 || ThisID >= kSlots) return;
  const size_t i = static_cast<size_t>(ThisID);
  GameStat::AllSavedObjectPosition[i] = transform()->position();
  const Vector3 e = transform()->eulerAngles();
  GameStat::AllSavedObjectRotation[i] = {Degrees360(e.x), Degrees360(e.y), Degrees360(e.z)};
  GameStat::AllSavedHP[i] = ObjectHP;
}

void SavableObject::Take() {
  if (TakeDelay > 0) return;
  if (Interactor::ObjectTaken) {
    // Let go of what is carried, which is not always what the aim is on.
    GameObject* carried = Interactor::TakenObject.get();
    SavableObject* holder = carried ? carried->GetComponent<SavableObject>() : nullptr;
    (holder ? holder : this)->Release();
    Interactor::TakenObject = nullptr;
    Interactor::ObjectTaken = false;
  } else {
    Camera* camera = TarnelCore::PlayerCamera.get();
    Rigidbody* hand = camera ? camera->GetComponent<Rigidbody>() : nullptr;
    if (!hand) return;  // without the camera's body there is nothing to carry it by
    Interactor::TakenObject = ThisObject ? ThisObject.get() : gameObject();
    if (!TakenJoint) TakenJoint = gameObject()->AddComponent<FixedJoint>();
    TakenJoint->breakForce = OwnMass * kHoldPerMass;
    TakenJoint->connectedBody = hand;
    Interactor::ObjectTaken = true;
  }
  TakeDelay = 1;
}

void SavableObject::Release() {
  // The physics breaks a joint this weak at its next step.
  if (!TakenJoint) return;
  TakenJoint->breakForce = 0.1f;
  TakenJoint->connectedBody = nullptr;
}

void SavableObject::JointBroke(float) {
  // Torn off by a wall, or let go: either way nothing is carried any more. The step that broke the
  // joint pushed with all of its break force, which alone would throw the object away at tens of
  // metres a second; it drops where it is instead.
  if (auto* body = GetComponent<Rigidbody>()) {
    body->SetVelocity({0, 0, 0});
    body->SetAngularVelocity({0, 0, 0});
  }
  if (Interactor::TakenObject.get() == gameObject()) {
    Interactor::TakenObject = nullptr;
    Interactor::ObjectTaken = false;
  }
}
