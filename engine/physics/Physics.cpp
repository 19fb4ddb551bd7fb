/*
 * Puts a plain function interface in front of the physics world and looks after that world's
 * lifetime. A ray query checks its input, brings the world up to date, casts in the backend and
 * turns each backend result into a RaycastHit through Fill. Initialize hands the world to the
 * engine as a service and Shutdown takes it back before destroying it. Functions that must not
 * create a world use Peek, the others Get.
 */
#include "engine/physics/Physics.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/EngineContext.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/backend/World.h"

namespace engine {

RaycastHit::operator bool() const {
  return collider.get() != nullptr;
}
Transform* RaycastHit::transform() const {
  return collider ? collider->transform() : nullptr;
}
GameObject* RaycastHit::gameObject() const {
  return collider ? collider->gameObject() : nullptr;
}
Rigidbody* RaycastHit::rigidbody() const {
  return collider ? collider->attachedRigidbody() : nullptr;
}

void RegisterPhysicsTypes() {
  Collider::StaticType();
  BoxCollider::StaticType();
  SphereCollider::StaticType();
  CapsuleCollider::StaticType();
  MeshCollider::StaticType();
  CharacterController::StaticType();
  Rigidbody::StaticType();
  FixedJoint::StaticType();
}

namespace Physics {

namespace {
// Tells Shutdown whether the engine was given the world; one created by a query alone was never
// added as a service.
bool registered = false;
// The world belongs to the engine context: a reset or the program's end takes it down after the scene.
struct WorldOwner {
  ~WorldOwner() { Shutdown(); }
};

// UseGlobal reads queriesHitTriggers at the time of the query, so changing the default affects the
// next call.
bool HitTriggers(QueryTriggerInteraction q) {
  return q == QueryTriggerInteraction::Collide ||
         (q == QueryTriggerInteraction::UseGlobal && queriesHitTriggers);
}

// Unit direction and its length; false for a zero direction.
bool Normalize(const Vector3& d, Vector3& unit) {
  const float len = std::sqrt(glm::dot(d, d));
  // Negated so that a NaN length fails too. The second test catches lengths that overflow to
  // infinity; components so small that their squares round to zero count as no direction.
  if (!(len > 0) || !std::isfinite(len)) return false;
  unit = d / len;
  return true;
}

void Fill(const physics_backend::RayResult& r, const Vector3& origin, const Vector3& dir, RaycastHit& hit) {
  hit = RaycastHit();
  hit.collider = r.state->collider;
  hit.distance = r.t;
  // Relies on dir being unit length, which makes r.t a distance. A cast along (0, 0, 2) that hits
  // 6 units away has dir (0, 0, 1) and t = 6, so the point lies 6 units out, not 12.
  hit.point = origin + dir * r.t;
  hit.normal = r.normal;
  hit.triangleIndex = r.triangle;
  if (r.triangle >= 0 && r.state->query.mesh)
    hit.submesh = r.state->query.mesh->SubmeshOfTriangle(r.triangle);
}
}  // namespace

void Initialize() {
  // Asking for the owner ties the world to the context's Physics layer: its destructor calls
  // Shutdown.
  EngineContext::Get<WorldOwner>(StateLayer::Physics);
  physics_backend::World& w = physics_backend::World::Get();
  Engine::AddService(&w);  // once: the engine ignores a second add
  registered = true;
}

void Shutdown() {
  // Peek, so that shutting down without a world does not create one just to destroy it.
  if (physics_backend::World* w = physics_backend::World::Peek()) {
    // The engine holds a pointer to the world, so the service has to go before the world does.
    if (registered) Engine::RemoveService(w);
    physics_backend::World::Destroy();
  }
  registered = false;
}

Vector3 gravity() {
  // Reading gravity creates no world; without one the answer is the fixed value below. SetGravity
  // does create one.
  physics_backend::World* w = physics_backend::World::Peek();
  return w ? w->gravity() : Vector3(0, -9.81f, 0);
}

void SetGravity(const Vector3& g) {
  physics_backend::World::Get().SetGravity(g);
}

void Simulate(float dt) {
  physics_backend::World::Get().Step(dt);
}

void SyncTransforms() {
  physics_backend::World::Get().SyncAll(true);
}

bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
             RaycastHit& hit, QueryTriggerInteraction triggers, const Collider* ignore) {
  // Cleared before any return, so a miss or a rejected ray never leaves an earlier result in hit.
  hit = RaycastHit();
  Vector3 dir;
  // Rejects a negative or NaN distance; zero and infinity pass.
  if (!Normalize(direction, dir) || !(maxDistance >= 0)) return false;
  physics_backend::World& w = physics_backend::World::Get();
  w.SyncForQuery();
  physics_backend::RayResult r;
  if (!w.Raycast(origin, dir, maxDistance, layerMask, HitTriggers(triggers), r, w.StateOf(ignore))) return false;
  Fill(r, origin, dir, hit);
  return true;
}

bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
             int layerMask, QueryTriggerInteraction triggers) {
  return Raycast(origin, direction, maxDistance, layerMask, hit, triggers);
}

bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
             QueryTriggerInteraction triggers, const Collider* ignore) {
  return Raycast(ray.origin, ray.direction, maxDistance, layerMask, hit, triggers, ignore);
}

// For callers that need only a yes or no: nothing is filled in, and no collider can be ignored.
bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
             QueryTriggerInteraction triggers) {
  Vector3 dir;
  if (!Normalize(direction, dir) || !(maxDistance >= 0)) return false;
  physics_backend::World& w = physics_backend::World::Get();
  w.SyncForQuery();
  physics_backend::RayResult r;
  return w.Raycast(origin, dir, maxDistance, layerMask, HitTriggers(triggers), r);
}

int RaycastBatch(const Ray* rays, int count, float maxDistance, RaycastHit* hits, int layerMask,
                 QueryTriggerInteraction triggers, const Collider* ignore) {
  // Done for all entries up front, because flush writes only those whose ray hit.
  for (int i = 0; i < count; ++i) hits[i] = RaycastHit();
  if (count <= 0 || !(maxDistance >= 0)) return 0;
  physics_backend::World& w = physics_backend::World::Get();
  // One sync serves the whole batch, ahead of the first packet.
  w.SyncForQuery();
  const physics_backend::ColliderState* skip = w.StateOf(ignore);
  constexpr int kPacket = physics_backend::World::kPacket;
  Vector3 origins[kPacket], dirs[kPacket];
  int which[kPacket];
  int n = 0, got = 0;
  // Casts the n rays gathered so far and empties the packet. which[k] leads from a packet slot
  // back to the caller's index, since skipped rays make the two differ.
  auto flush = [&] {
    physics_backend::RayResult r[kPacket];
    w.RaycastPacket(origins, dirs, n, maxDistance, layerMask, HitTriggers(triggers), r, skip);
    for (int k = 0; k < n; ++k)
      if (r[k].state) {
        Fill(r[k], origins[k], dirs[k], hits[which[k]]);
        ++got;
      }
    n = 0;
  };
  for (int i = 0; i < count; ++i) {
    // n stays put here, so the next ray takes the slot. With packets of four and six rays of which
    // ray 1 has no direction, rays 0, 2, 3 and 4 fill the first packet and ray 5 goes out alone
    // after the loop.
    if (!Normalize(rays[i].direction, dirs[n])) continue;  // a ray without a direction hits nothing
    origins[n] = rays[i].origin;
    which[n++] = i;
    if (n == kPacket) flush();
  }
  if (n > 0) flush();
  return got;
}

bool QueriesStale() {
  // Without a world there is nothing to be stale, and asking does not create one.
  const physics_backend::World* w = physics_backend::World::Peek();
  return w && w->OutOfSync();
}

std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                   int layerMask, QueryTriggerInteraction triggers) {
  std::vector<RaycastHit> out;
  Vector3 dir;
  if (!Normalize(direction, dir) || !(maxDistance >= 0)) return out;
  physics_backend::World& w = physics_backend::World::Get();
  w.SyncForQuery();
  std::vector<physics_backend::RayResult> rs;
  w.RaycastAll(origin, dir, maxDistance, layerMask, HitTriggers(triggers), rs);
  out.resize(rs.size());
  // Index by index, which keeps the order the backend returned.
  for (size_t i = 0; i < rs.size(); ++i) Fill(rs[i], origin, dir, out[i]);
  return out;
}

// Returns plain pointers, not handles as in RaycastHit, so use them before any of the colliders
// can be destroyed.
std::vector<Collider*> OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                  const Quaternion& orientation, int layerMask,
                                  QueryTriggerInteraction triggers) {
  std::vector<Collider*> out;
  physics_backend::World& w = physics_backend::World::Get();
  w.SyncForQuery();
  w.OverlapBox(center, halfExtents, orientation, layerMask, HitTriggers(triggers), out);
  return out;
}

}  // namespace Physics
}  // namespace engine
