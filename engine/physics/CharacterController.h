#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// Bits returned by Move.
namespace CollisionFlags {
constexpr int None = 0;
constexpr int Sides = 1;
constexpr int Above = 2;
constexpr int Below = 4;
}  // namespace CollisionFlags

// An upright capsule moved by collide-and-slide rather than by forces. It is a collider too: rays and
// overlap boxes find it while it is enabled, and a disabled controller neither collides nor is hit.
class CharacterController : public Collider {
  TARNEL_COMPONENT(CharacterController, Collider)

 public:
  // The capsule: end to end (caps included), radius, centre in local space.
  float height() const { return height_; }
  float radius() const { return radius_; }
  const Vector3& center() const { return center_; }
  void SetHeight(float h);
  void SetRadius(float r);
  void SetCenter(const Vector3& c);

  float slopeLimit = 45;           // steepest walkable ground, degrees
  float stepOffset = 0.3f;         // highest step climbed without jumping
  float skinWidth = 0.08f;         // gap kept to whatever it touches
  float minMoveDistance = 0.001f;  // shorter moves are ignored

  // Moves by motion (world units), sliding along what it hits and climbing steps up to stepOffset.
  // Every collider touched is reported to the object's components through OnControllerColliderHit.
  int Move(const Vector3& motion);
  // Walks at speed (units per second, the vertical part ignored) for this frame, with gravity.
  // Returns isGrounded.
  bool SimpleMove(const Vector3& speed);

  bool isGrounded() const { return grounded_; }
  Vector3 velocity() const { return velocity_; }
  int collisionFlags() const { return flags_; }

  void Describe(ShapeDesc& out) const override;

 private:
  float height_ = 2;
  float radius_ = 0.5f;
  Vector3 center_{0, 0, 0};
  bool grounded_ = false;
  Vector3 velocity_{0, 0, 0};
  float fallSpeed_ = 0;
  int flags_ = CollisionFlags::None;
};

}  // namespace engine
