#pragma once
// The physics world behind the components: Bullet owns the collision objects, bodies and constraints;
// this layer keeps them in step with the scene's transforms and answers the queries. Bullet's own
// headers stay in backend/*.cpp.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/physics/Physics.h"
#include "engine/physics/ShapeDesc.h"

class btCollisionObject;
class btCollisionShape;
class btRigidBody;
class btCompoundShape;
class btTypedConstraint;
struct btJointFeedback;

namespace engine {
class Collider;
class Rigidbody;
class FixedJoint;
class CharacterController;
class Transform;
}  // namespace engine

namespace engine::physics_backend {

// The exact geometry the queries test, in world space.
struct QueryShape {
  ShapeKind kind = ShapeKind::None;
  Vector3 center{0};   // box, sphere; mesh: the transform's position
  glm::mat3 rot{1};    // world axes of the box or mesh frame
  Vector3 half{0};     // box
  float radius = 0;    // sphere, capsule
  Vector3 a{0}, b{0};  // capsule cap centres
  const TriangleMesh* mesh = nullptr;
  Vector3 scale{1};  // mesh
  Bounds bounds;
};

struct BodyState;

struct ColliderState {
  Collider* collider = nullptr;
  Transform* transform = nullptr;
  bool isController = false;
  ShapeDesc desc;
  QueryShape query;
  std::shared_ptr<const TriangleMesh> meshRef;  // the mesh the shape was built from
  std::shared_ptr<void> meshCache;              // Bullet's copy of its triangles, shared per mesh
  bool trigger = false;                         // isTrigger as last applied
  btCollisionShape* shape = nullptr;            // owned
  btCollisionObject* object = nullptr;          // owned; in the world when the collider stands alone
  BodyState* body = nullptr;                    // set while it is part of a rigid body
  int childIndex = -1;                          // its place in the body's compound
  uint64_t stamp = ~0ull;                       // transform stamp last pushed to Bullet
  bool inWorld = false;                         // in the world, alone or through a body
  bool dirty = false;                           // its shape changed: described again at the next sync
  int listIndex = -1;                           // place in World::colliders_
  int meshIndex = -1;                           // place in World::meshColliders_
  int pendingIndex = -1;                        // place in World::pendingStatics_
};

struct BodyState {
  Rigidbody* rb = nullptr;
  Transform* transform = nullptr;
  btRigidBody* body = nullptr;          // owned
  btCompoundShape* compound = nullptr;  // owned
  std::vector<ColliderState*> colliders;
  uint64_t stamp = ~0ull;
  // What the Bullet body was last set up with, to notice edits of the public fields.
  float mass = -1, drag = -1, angularDrag = -1;
  bool kinematic = false, gravity = true, freezeRotation = false;
  bool inWorld = false;
  int listIndex = -1;
};

struct JointState {
  FixedJoint* joint = nullptr;
  btTypedConstraint* constraint = nullptr;  // owned
  btJointFeedback* feedback = nullptr;      // owned
  BodyState* a = nullptr;
  BodyState* b = nullptr;          // null: tied to the world
  Rigidbody* connected = nullptr;  // the connected body as it was when the constraint was built
  bool inWorld = false;
  int listIndex = -1;
};

struct ControllerMoveResult {
  Vector3 delta{0};
  int flags = 0;
  struct Contact {
    ColliderState* state;
    Vector3 point, normal, direction;
    float moveLength;
  };
  std::vector<Contact> contacts;
};

struct RayResult {
  ColliderState* state = nullptr;
  float t = 0;
  Vector3 normal{0};
  int triangle = -1;
};

class World final : public EngineService {
 public:
  static World& Get();  // made on first use
  static World* Peek();
  static void Destroy();

  // Collider membership. Leave keeps the Bullet objects for a later Enter; Free releases them.
  void Enter(Collider* c, ColliderState*& st);
  void Leave(ColliderState* st);
  static void Free(ColliderState*& st);
  // Describes the collider again: rebuilds its shape when its fields or scale changed, moves it when
  // its transform did.
  void Refresh(ColliderState* st);
  // A shape field changed: the collider is described again at the next sync, and only it.
  void MarkDirty(ColliderState* st);
  // How many times a collider was described (entering, changed or moved); benchmarks and tests.
  uint64_t describeCount() const { return describeCount_; }
  // How many times a collider's pose was brought up to date (moved by its transform or carried by its
  // body); benchmarks.
  uint64_t poseCount() const { return poseCount_; }

  void Enter(Rigidbody* rb, BodyState*& st);
  void Leave(BodyState* st);
  static void Free(BodyState*& st);
  void RefreshBody(BodyState* st);

  void Enter(FixedJoint* j, JointState*& st);
  void Leave(JointState* st);
  static void Free(JointState*& st);

  // Brings the world up to date with moved transforms (cheap when nothing moved).
  void SyncForQuery();
  void SyncAll(bool checkFields);
  // The broadphase tree grows a leaf at a time, which leaves its boxes overlapping and a ray looking at
  // a third more of them: when a batch of colliders entered between two syncs that is over a quarter of
  // the tree (a level loaded, a room filled), the tree is rebuilt top-down. Streaming enters a few at a
  // time and never pays for a rebuild in the middle of a walk.
  void SettleTree();

  void Step(float dt);
  Vector3 gravity() const { return gravity_; }
  void SetGravity(const Vector3& g);

  bool Raycast(const Vector3& o, const Vector3& d, float maxDistance, int mask, bool triggers, RayResult& out,
               const ColliderState* ignore = nullptr);
  // Up to kPacket rays at once (origins o, unit directions d), each with its nearest hit as Raycast
  // gives it; out[i].state is null where ray i hit nothing. The rays share the walk down the tree, so
  // rays that run close together (a camera's grid) cost a fraction of as many single casts.
  static constexpr int kPacket = 4;
  void RaycastPacket(const Vector3* o, const Vector3* d, int count, float maxDistance, int mask,
                     bool triggers, RayResult* out, const ColliderState* ignore = nullptr);
  // A collider's place in the world, for a query to pass it by; null when it is not in it.
  static const ColliderState* StateOf(const Collider* c);
  // The world changed since the last query's sync (a collider moved, entered, left or changed).
  bool OutOfSync() const;
  void RaycastAll(const Vector3& o, const Vector3& d, float maxDistance, int mask, bool triggers,
                  std::vector<RayResult>& out);
  void OverlapBox(const Vector3& c, const Vector3& half, const Quaternion& q, int mask, bool triggers,
                  std::vector<Collider*>& out);

  // Collide-and-slide of a controller's capsule; moves its transform and returns what it touched.
  ControllerMoveResult MoveController(CharacterController* cc, ColliderState* st, const Vector3& motion,
                                      bool wasGrounded);

  // EngineService
  void FixedStep(float dt) override;

  struct Impl;
  Impl* impl() { return impl_.get(); }

 private:
  World();
  ~World() override;
  friend struct Impl;
  void AttachToBody(ColliderState* st, BodyState* body);
  void DetachFromBody(ColliderState* st);
  void ChooseBodyShape(BodyState* b);
  void AddStandalone(ColliderState* st);
  void RemoveStandalone(ColliderState* st);
  // Static colliders wait in pendingStatics_ until the next sync, which files them in the broadphase
  // together (see JoinPendingStatics).
  void JoinPendingStatics();
  void BuildShape(ColliderState* st);
  // Out of every list of the world (colliders, dirty, meshes); its Bullet objects stay.
  void Forget(ColliderState* st);
  void ApplyDirty();
  void UpdatePose(ColliderState* st);
  void BuildConstraint(JointState* st);
  void DropConstraint(JointState* st);
  void CheckJoints();

  uint64_t ChangeClock();

  std::unique_ptr<Impl> impl_;
  std::vector<ColliderState*> colliders_;
  std::vector<BodyState*> bodies_;
  std::vector<JointState*> joints_;
  std::vector<ColliderState*> scratch_;
  std::vector<Transform*> moved_;  // followed transforms moved since the last sync
  std::vector<ColliderState*> dirtyColliders_;
  // Mesh colliders in the world: TriangleMesh::Set changes their data without a setter on the collider.
  // Looked at only when some mesh was edited since the last look.
  std::vector<ColliderState*> meshColliders_;
  std::vector<ColliderState*> pendingStatics_;
  uint64_t seenMeshEdits_ = 0;
  uint64_t describeCount_ = 0;
  uint64_t poseCount_ = 0;
  // Colliders that entered in all, and by the last sync: see SettleTree.
  uint64_t entered_ = 0, enteredAtSync_ = 0;
  Vector3 gravity_{0, -9.81f, 0};
  uint64_t seenStamp_ = ~0ull;
  bool dirty_ = true;
};

// How a collider, body or joint joins and leaves the world, the same for all three: join in OnEnable
// (the world is made on first use); leave in OnDisable, if in it and if the world still exists (it may
// be gone at exit); leave and free in the destructor.
template <class Owner, class State>
void JoinWorld(Owner* owner, State*& st) {
  World::Get().Enter(owner, st);
}
template <class State>
void LeaveWorld(State* st) {
  if (st && st->inWorld)
    if (World* w = World::Peek()) w->Leave(st);
}
template <class State>
void ReleaseFromWorld(State*& st) {
  LeaveWorld(st);
  World::Free(st);
}

// World-space geometry of a collider from its description and transform.
void ComputeQueryShape(const ShapeDesc& d, const Vector3& position, const Quaternion& rotation,
                       QueryShape& q);
bool RayQueryShape(const QueryShape& q, const Vector3& o, const Vector3& d, float tmax, RayResult& out);
// A mesh shape against up to four rays at once (those whose bit is set in `lanes`): bit i of the result,
// and out[i] where it is set, are what RayQueryShape gives ray i.
int RayQueryMesh4(const QueryShape& q, const Vector3* o, const Vector3* d, int lanes, const float* tmax,
                  RayResult* out);

}  // namespace engine::physics_backend
