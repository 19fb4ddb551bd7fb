// Bullet's world and island manager with their walks over every collision object cut down to the rigid
// bodies (see StepWorld in BulletCommon.h). Each walk does what Bullet's own does, object for object, in
// the same order (the order of the world's object list), for every object that has anything to do.
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include <algorithm>
#include <new>

#include "engine/physics/backend/BulletCommon.h"

namespace engine::physics_backend {

namespace {

// The rigid bodies in Bullet's world, in the order of its object list.
void BodiesInWorld(const std::vector<BodyState*>& bodies, std::vector<btRigidBody*>& out) {
  out.clear();
  for (const BodyState* b : bodies)
    if (b->body->isInWorld()) out.push_back(b->body);
  std::sort(out.begin(), out.end(), [](const btRigidBody* a, const btRigidBody* b) {
    return a->getWorldArrayIndex() < b->getWorldArrayIndex();
  });
}

// Islands of moving bodies. A collider standing alone is static or kinematic, so Bullet's own walk
// would give it no island (tag -1) and reset its solver slot, which the solver never reads for an
// object that is not a rigid body: it is skipped.
class StepIslands final : public btSimulationIslandManager {
 public:
  explicit StepIslands(const std::vector<BodyState*>& bodies) : bodies_(bodies) {}

  void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override {
    BodiesInWorld(bodies_, sorted_);
    int index = 0;
    for (btRigidBody* b : sorted_) {
      if (!b->isStaticOrKinematicObject()) b->setIslandTag(index++);
      b->setCompanionId(-1);
      b->setHitFraction(1);
    }
    initUnionFind(index);
    findUnions(dispatcher, world);
  }

  void storeIslandActivationState(btCollisionWorld*) override {
    BodiesInWorld(bodies_, sorted_);
    int index = 0;
    for (btRigidBody* b : sorted_) {
      if (!b->isStaticOrKinematicObject()) {
        b->setIslandTag(getUnionFind().find(index));
        // Where the island builder finds the body: its place in the world's object list.
        getUnionFind().getElement(index).m_sz = b->getWorldArrayIndex();
        b->setCompanionId(-1);
        ++index;
      } else {
        b->setIslandTag(-1);
        b->setCompanionId(-2);
      }
    }
  }

 private:
  const std::vector<BodyState*>& bodies_;
  std::vector<btRigidBody*> sorted_;
};

}  // namespace

StepWorld::StepWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                     btCollisionConfiguration* config, const std::vector<BodyState*>& bodies)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config), bodies_(bodies) {
  // The world made its own manager and frees whatever it holds as Bullet allocates it.
  m_islandManager->~btSimulationIslandManager();
  btAlignedFree(m_islandManager);
  m_islandManager = new (btAlignedAlloc(sizeof(StepIslands), 16)) StepIslands(bodies);
}

void StepWorld::saveKinematicState(btScalar timeStep) {
  for (const BodyState* b : bodies_)
    if (btRigidBody* body = b->body;
        body->isInWorld() && body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject())
      body->saveKinematicState(timeStep);
}

void StepWorld::updateAabbs() {
  if (getForceUpdateAllAabbs()) return btDiscreteDynamicsWorld::updateAabbs();
  for (const BodyState* b : bodies_)
    if (btRigidBody* body = b->body; body->isInWorld() && body->isActive()) updateSingleAabb(body);
}

}  // namespace engine::physics_backend
