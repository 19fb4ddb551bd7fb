#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

namespace physics_backend {
class World;
struct BodyState;
}  // namespace physics_backend

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// A simulated body. The colliders of its object and of the objects below it (those without a body of
// their own) make its shape. Simulated at the fixed 50 Hz step; the pose is written back to the
// transform after each step. Moving the transform from code teleports the body.
class Rigidbody : public Component {
  TARNEL_COMPONENT(Rigidbody, Component)

 public:
  ~Rigidbody() override;

  float mass = 1;
  float drag = 0;  // linear: the velocity falls off as exp(-drag * t)
  float angularDrag = 0.05f;
  bool useGravity = true;
  bool isKinematic = false;  // moved by its transform only, pushes others
  bool freezeRotation = false;

  Vector3 velocity() const;
  void SetVelocity(const Vector3& v);
  Vector3 angularVelocity() const;  // radians per second
  void SetAngularVelocity(const Vector3& w);

  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);

  Vector3 position() const;
  Quaternion rotation() const;
  bool IsSleeping() const;
  void WakeUp();
  void Sleep();

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class physics_backend::World;
  physics_backend::BodyState* state_ = nullptr;
};

}  // namespace engine
