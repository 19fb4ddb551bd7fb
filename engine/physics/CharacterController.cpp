/*
 * Moves an upright capsule through the collision world and reports what it touched. Move hands the
 * motion to World::MoveController, stores the resulting flags, ground state and velocity, then
 * calls OnControllerColliderHit on the object's components for the contacts. SimpleMove builds on
 * it by adding a fall speed that accumulates between calls.
 */
#include "engine/physics/CharacterController.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/ControllerColliderHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/backend/World.h"

namespace engine {

void CharacterController::Reflect(TypeBuilder<CharacterController>& t) {
  t.Field("height", &CharacterController::height_).changed = &Collider::MarkDirtyHook;
  t.Field("radius", &CharacterController::radius_).changed = &Collider::MarkDirtyHook;
  t.Field("center", &CharacterController::center_).changed = &Collider::MarkDirtyHook;
  t.Field("slopeLimit", &CharacterController::slopeLimit);
  t.Field("stepOffset", &CharacterController::stepOffset);
  t.Field("skinWidth", &CharacterController::skinWidth);
  t.Field("minMoveDistance", &CharacterController::minMoveDistance);
  t.Property("isGrounded", &CharacterController::isGrounded);
  t.Property("velocity", &CharacterController::velocity);
}
TARNEL_IMPLEMENT(CharacterController, "CharacterController")

void CharacterController::SetHeight(float h) {
  height_ = h;
  MarkDirty();
}

void CharacterController::SetRadius(float r) {
  radius_ = r;
  MarkDirty();
}

void CharacterController::SetCenter(const Vector3& c) {
  center_ = c;
  MarkDirty();
}

void CharacterController::Describe(ShapeDesc& d) const {
  const Transform* t = transform();
  const Vector3 s = t->lossyScale(), a = glm::abs(s);
  d.kind = ShapeKind::Capsule;
  d.axis = 1;
  d.upright = true;
  // An upright shape is placed without the transform's rotation, so the centre offset has to be
  // rotated here.
  d.offset = t->rotation() * (center_ * s);
  // The floor of 0.001 keeps a zero radius or scale from producing an empty capsule.
  d.radius = std::max(std::abs(radius_) * std::max(a.x, a.z), 1e-3f);
  const float h = std::max(std::abs(height_) * a.y, 2 * d.radius);
  d.halfSegment = h * 0.5f - d.radius;
}

int CharacterController::Move(const Vector3& motion) {
  physics_backend::ColliderState* st = physicsState();
  if (!isActiveAndEnabled() || !st || !st->inWorld) return CollisionFlags::None;
  // A move this short leaves the flags and ground state of the previous Move in place; only the
  // velocity is cleared.
  if (glm::length(motion) < minMoveDistance) {
    velocity_ = Vector3(0);
    return flags_;
  }
  physics_backend::ControllerMoveResult r =
      physics_backend::World::Get().MoveController(this, st, motion, grounded_);
  flags_ = r.flags;
  grounded_ = (r.flags & CollisionFlags::Below) != 0;
  // Uses the distance really covered, not the one asked for: 0.1 units in 0.02 s is 5 units per
  // second. A zero deltaTime gives zero velocity instead of a division by zero.
  velocity_ = Time::Current().deltaTime > 0 ? r.delta / Time::Current().deltaTime : Vector3(0);
  if (r.contacts.empty()) return flags_;

  // Handlers may destroy colliders, components or this object; hold handles and a snapshot.
  struct Pending {
    Handle<Collider> collider;
    physics_backend::ControllerMoveResult::Contact contact;
  };
  std::vector<Pending> pending;
  pending.reserve(r.contacts.size());
  for (const auto& c : r.contacts) pending.push_back({c.state->collider, c});
  Handle<CharacterController> self(this);
  for (const Pending& p : pending) {
    if (!self || !gameObject()) break;
    Collider* col = p.collider.get();
    if (!col) continue;
    ControllerColliderHit hit;
    hit.controller = this;
    hit.collider = col;
    hit.gameObject = col->gameObject();
    hit.transform = col->transform();
    hit.rigidbody = col->attachedRigidbody();
    hit.point = p.contact.point;
    hit.normal = p.contact.normal;
    hit.moveDirection = p.contact.direction;
    hit.moveLength = p.contact.moveLength;
    // Copied for each contact, because a handler may add or remove components while the loop runs.
    std::vector<Handle<Component>> targets;
    for (Component* c : gameObject()->components()) targets.emplace_back(c);
    // Both are tested before every call, since hit holds raw pointers that an earlier handler may
    // have invalidated.
    for (const Handle<Component>& c : targets)
      if (c && p.collider) c->OnControllerColliderHit(hit);
  }
  return flags_;
}

bool CharacterController::SimpleMove(const Vector3& speed) {
  const float dt = Time::Current().deltaTime;
  if (grounded_) fallSpeed_ = 0;
  // With gravity -10 and dt 0.02, the first step gives speed -0.2 and a drop of 0.004; in the air
  // the speed keeps growing, on the ground it restarts from 0.
  fallSpeed_ += Physics::gravity().y * dt;
  Move(Vector3(speed.x * dt, fallSpeed_ * dt, speed.z * dt));
  if (grounded_) fallSpeed_ = 0;
  return grounded_;
}

}  // namespace engine
