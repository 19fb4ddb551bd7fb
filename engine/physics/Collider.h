#pragma once
#include "engine/core/Bounds.h"
#include "engine/core/Component.h"
#include "engine/core/Ray.h"
#include "engine/physics/Physics.h"
#include "engine/physics/ShapeDesc.h"

namespace engine {

namespace physics_backend {
class World;
struct ColliderState;
}  // namespace physics_backend

class Rigidbody;

// Base of every collider. A collider is in the collision world while its object is active and it is
// enabled; it follows its transform (position, rotation and scale) by itself.
class Collider : public Component {
  TARNEL_COMPONENT(Collider, Component)

 public:
  ~Collider() override;

  // Found by queries, passed through by bodies and controllers.
  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool on);

  // World-space box around the shape; computed from the transform even while the collider is off.
  Bounds bounds() const;
  // The rigid body that moves this collider, if any (its own object's or a parent's).
  Rigidbody* attachedRigidbody() const;
  bool inWorld() const;
  // This collider alone (layers ignored).
  bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;

  // The shape the world builds, in the frame of the transform's position and rotation, scale applied.
  virtual void Describe(ShapeDesc& out) const = 0;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  // The one way a shape changes: the setters call it, and scene data and the console reach it through
  // the fields' change hook. The world describes this collider again at its next sync (a query or a
  // fixed step); colliders that did not change are never looked at.
  void MarkDirty();
  static void MarkDirtyHook(void* self) { static_cast<Collider*>(self)->MarkDirty(); }
  physics_backend::ColliderState* physicsState() const { return state_; }

 private:
  friend class physics_backend::World;
  bool isTrigger_ = false;
  physics_backend::ColliderState* state_ = nullptr;
};

}  // namespace engine
