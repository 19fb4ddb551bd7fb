#pragma once
// Bullet types and conversions shared by the back end's .cpp files (never included by a header of the
// module's interface).
#include <btBulletDynamicsCommon.h>

#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/backend/World.h"

namespace engine::physics_backend {

// btCollisionObject::getUserIndex tells what its user pointer is.
constexpr int kUserCollider = 1;  // ColliderState
constexpr int kUserBody = 2;      // BodyState

inline btVector3 ToBt(const Vector3& v) {
  return btVector3(v.x, v.y, v.z);
}
inline Vector3 FromBt(const btVector3& v) {
  return Vector3(v.x(), v.y(), v.z());
}
inline btQuaternion ToBt(const Quaternion& q) {
  return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Quaternion FromBt(const btQuaternion& q) {
  return Quaternion(q.w(), q.x(), q.y(), q.z());
}

// Bullet's world, with its per-step walks over every collision object cut down to the rigid bodies: a
// world of thousands of static colliders (a streamed maze) paid for visiting each of them four times a
// step to find nothing to do. Every rigid body in Bullet's world is one of World's bodies (`bodies`);
// every other collision object is a collider standing alone, static or a controller's, which rests for
// good (nothing wakes it), is never moved by a step (a controller's box follows it wherever this layer
// moves it), and never joins an island (the solver holds any such object fixed whatever it carries).
class StepWorld final : public btDiscreteDynamicsWorld {
 public:
  StepWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
            btCollisionConfiguration* config, const std::vector<BodyState*>& bodies);

  // Kinematic bodies remember their pose to give their velocity at the next step.
  void saveKinematicState(btScalar timeStep) override;
  // Only what is awake has a box to bring up to date.
  void updateAabbs() override;

 private:
  const std::vector<BodyState*>& bodies_;
};

struct World::Impl {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  StepWorld world;
  explicit Impl(const std::vector<BodyState*>& bodies)
      : world(&dispatcher, &broadphase, &solver, &config, bodies) {}
};

// Between World.cpp and Bodies.cpp.
template <class T>
void SwapRemove(std::vector<T*>& list, T* item) {
  const int i = item->listIndex;
  if (i < 0 || i >= int(list.size()) || list[size_t(i)] != item) return;
  list[size_t(i)] = list.back();
  list[size_t(i)]->listIndex = i;
  list.pop_back();
  item->listIndex = -1;
}
// Mass and inertia from the body's fields and its compound.
void UpdateMass(BodyState* b);
// The body's Bullet pose from its transform (it was moved from code).
void SyncBodyPose(btDiscreteDynamicsWorld& w, BodyState* b);

}  // namespace engine::physics_backend
