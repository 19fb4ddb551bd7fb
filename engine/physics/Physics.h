#pragma once
// Scene queries and the physics world's settings. The world itself (Bullet) lives in backend/.
#include <limits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Ray.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;
class GameObject;

// Layers 0..31 come from GameObject::layer(); masks have bit n set for layer n.
namespace LayerMask {
constexpr int kIgnoreRaycastLayer = 2;
constexpr int kAllLayers = ~0;
// What a cast without an explicit mask sees: everything but "Ignore Raycast".
constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);
constexpr int Of(int layer) {
  return 1 << layer;
}
}  // namespace LayerMask

// Whether a query reports trigger colliders.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

struct RaycastHit {
  Handle<Collider> collider;  // absent when nothing was hit, or once the collider is gone
  Vector3 point{0, 0, 0};
  Vector3 normal{0, 0, 0};
  float distance = 0;
  int triangleIndex = -1;  // mesh colliders: index of the triangle in the mesh's index lists / 3
  int submesh = -1;        // mesh colliders: the submesh that triangle belongs to

  Transform* transform() const;
  GameObject* gameObject() const;
  Rigidbody* rigidbody() const;
  explicit operator bool() const;
};

namespace Physics {
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Creates the world and joins the frame (fixed steps at 50 Hz). Queries made before Initialize get a
// world of their own, which is enough for tools and tests.
void Initialize();
void Shutdown();

Vector3 gravity();
void SetGravity(const Vector3& g);
// Default for QueryTriggerInteraction::UseGlobal.
inline bool queriesHitTriggers = true;

// One fixed step of the simulation, as the engine's FixedStep does.
void Simulate(float dt);
// Pushes every moved transform and every shape field written from code into the world now. Queries
// pick up moved transforms by themselves; shape fields are otherwise noticed at the next fixed step.
void SyncTransforms();

// Nearest hit along the ray within maxDistance. The direction need not be unit length. A ray that
// starts inside a box, sphere or capsule does not hit it; mesh triangles are hit from both sides.
// `ignore`: a collider the ray passes through (the caster's own body), left in the world as it is.
bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
             RaycastHit& hit, QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal,
             const Collider* ignore = nullptr);
bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance = kInfinity,
             int layerMask = LayerMask::kDefaultRaycastLayers,
             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
             int layerMask = LayerMask::kDefaultRaycastLayers,
             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal,
             const Collider* ignore = nullptr);
bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = kInfinity,
             int layerMask = LayerMask::kDefaultRaycastLayers,
             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

// The nearest hit of each of `count` rays within maxDistance: hits[i] is what Raycast(rays[i], ...)
// gives, empty where ray i hits nothing. The rays go through the world four at a time, so rays that run
// close together, in the order given (a camera's grid of rays, column by column), cost a fraction of as
// many single casts. Returns the number of rays that hit. `ignore` as for Raycast.
int RaycastBatch(const Ray* rays, int count, float maxDistance, RaycastHit* hits,
                 int layerMask = LayerMask::kDefaultRaycastLayers,
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal,
                 const Collider* ignore = nullptr);
// Whether the world changed since the last query (a collider moved, entered, left or changed), so the
// answers of a batch cast before that may be stale.
bool QueriesStale();

// Every hit along the ray, nearest first (one per collider).
std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                   float maxDistance = kInfinity,
                                   int layerMask = LayerMask::kDefaultRaycastLayers,
                                   QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

// Colliders touching or inside the box.
std::vector<Collider*> OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                  const Quaternion& orientation = Quaternion(1, 0, 0, 0),
                                  int layerMask = LayerMask::kAllLayers,
                                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
}  // namespace Physics

// Registers the physics component types (colliders, controller, rigid body, joint).
void RegisterPhysicsTypes();

}  // namespace engine
