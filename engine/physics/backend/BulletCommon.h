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

// Bullet's world, with two of its per-step walks over every collision object cut down to the rigid
// bodies: a world of thousands of static colliders (a streamed maze) paid for visiting each of them twice
// a step to find nothing to do. Every rigid body in Bullet's world is one of World's bodies; a static
// collider rests for good (nothing wakes it), and a controller is never moved by a step: its box
// follows it wherever this layer moves it.
class StepWorld final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  const std::vector<BodyState*>* bodies = nullptr;  // World's

  // Kinematic bodies remember their pose to give their velocity at the next step.
  void saveKinematicState(btScalar timeStep) override {
    for (const BodyState* b : *bodies)
      if (btRigidBody* body = b->body;
          body->isInWorld() && body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject())
        body->saveKinematicState(timeStep);
  }
  // Only what is awake has a box to bring up to date.
  void updateAabbs() override {
    if (getForceUpdateAllAabbs()) return btDiscreteDynamicsWorld::updateAabbs();
    for (const BodyState* b : *bodies)
      if (btRigidBody* body = b->body; body->isInWorld() && body->isActive()) updateSingleAabb(body);
  }
};

struct World::Impl {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  StepWorld world{&dispatcher, &broadphase, &solver, &config};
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
