// One static collider joining and leaving worlds of 0, 1,000 and 8,000 static colliders, as the maze's
// streaming does with every tile, side by side with Bullet's own add and remove on the same worlds. The
// join is only done once the next query has seen it, so each figure includes the sync that follows.
// Goal: flat, the 8,000 case within 2x of the empty world.
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/common/Goals.h"
#include "bench/common/SummaryReporter.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/backend/BulletCommon.h"

using namespace engine;

namespace {

enum Shape { kBox = 0, kMesh = 1 };
const int kWorldSizes[] = {0, 1000, 8000};

// A closed unit cube of 12 triangles: the small mesh every mesh collider here shares.
std::shared_ptr<TriangleMesh> UnitCube() {
  std::vector<Vector3> v;
  for (int i = 0; i < 8; ++i)
    v.emplace_back(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f);
  std::vector<uint32_t> idx = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                               2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
  return std::make_shared<TriangleMesh>(std::move(v), std::move(idx));
}

// N static colliders side by side on a 1 m grid, boxes and meshes in turn, and the joiners at the grid's
// middle (touching their neighbours, as a tile does), switched off.
struct JoinWorld {
  Scene* scene = nullptr;
  int size = -1;
  std::shared_ptr<TriangleMesh> cube = UnitCube();
  Collider* joiner[2] = {};
  Transform* walker = nullptr;
  btDiscreteDynamicsWorld& bullet() { return physics_backend::World::Get().impl()->world; }

  explicit JoinWorld(int n) : size(n) {
    Debug::SetConsoleOutput(false);
    RegisterPhysicsTypes();
    Engine::InstallScene(nullptr);
    Physics::Shutdown();
    Engine::InstallScene(scene = new Scene("JoinBench"));
    Physics::Initialize();
    const int side = std::max(1, int(std::ceil(std::sqrt(double(n)))));
    for (int i = 0; i < n; ++i) {
      GameObject* go = GameObject::Create("Tile");
      go->transform()->SetPosition(Vector3(float(i % side), 0, float(i / side)));
      if (i % 2) {
        go->AddComponent<MeshCollider>()->SetMesh(cube);
      } else {
        go->AddComponent<BoxCollider>();
      }
    }
    const Vector3 middle(float(side / 2) + 0.3f, 0.2f, float(side / 2) + 0.3f);
    GameObject* box = GameObject::Create("JoinBox");
    box->transform()->SetPosition(middle);
    joiner[kBox] = box->AddComponent<BoxCollider>();
    GameObject* mesh = GameObject::Create("JoinMesh");
    mesh->transform()->SetPosition(middle);
    auto* mc = mesh->AddComponent<MeshCollider>();
    mc->SetMesh(cube);
    joiner[kMesh] = mc;
    for (Collider* c : joiner) c->SetEnabled(false);
    walker = GameObject::Create("Walker")->transform();
    // A few steps, as the game takes every frame: Bullet files the resting colliders in its tree of
    // static proxies.
    for (int i = 0; i < 10; ++i) Physics::Simulate(0.02f);
  }
};

JoinWorld& WorldOf(int n) {
  static std::unique_ptr<JoinWorld> w;
  if (!w || w->size != n || Engine::ActiveScene() != w->scene) w = std::make_unique<JoinWorld>(n);
  return *w;
}

void SyncForQuery() {
  physics_backend::World::Get().SyncForQuery();
}

// Join, seen by the next query, then leave, seen by the next query.
void BM_JoinLeave_Ours(benchmark::State& state) {
  JoinWorld& w = WorldOf(int(state.range(1)));
  Collider* c = w.joiner[state.range(0)];
  for (auto _ : state) {
    c->SetEnabled(true);
    SyncForQuery();
    c->SetEnabled(false);
    SyncForQuery();
  }
  state.counters["colliders"] = double(w.bullet().getNumCollisionObjects());
}

// The same collider's Bullet object and shape, straight into Bullet's world and out again.
void BM_JoinLeave_RawBullet(benchmark::State& state) {
  JoinWorld& w = WorldOf(int(state.range(1)));
  btDiscreteDynamicsWorld& bw = w.bullet();
  btBoxShape box(btVector3(0.5f, 0.5f, 0.5f));
  btTriangleIndexVertexArray tris;
  btIndexedMesh part;
  std::vector<btScalar> verts;
  for (const Vector3& p : w.cube->vertices()) verts.insert(verts.end(), {p.x, p.y, p.z});
  std::vector<int> idx(w.cube->indices().begin(), w.cube->indices().end());
  part.m_numTriangles = int(idx.size() / 3);
  part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(idx.data());
  part.m_triangleIndexStride = 3 * sizeof(int);
  part.m_numVertices = int(verts.size() / 3);
  part.m_vertexBase = reinterpret_cast<const unsigned char*>(verts.data());
  part.m_vertexStride = 3 * sizeof(btScalar);
  tris.addIndexedMesh(part, PHY_INTEGER);
  btBvhTriangleMeshShape bvh(&tris, true, true);
  btScaledBvhTriangleMeshShape scaled(&bvh, btVector3(1, 1, 1));
  btCollisionObject o;
  o.setCollisionShape(state.range(0) == kBox ? static_cast<btCollisionShape*>(&box) : &scaled);
  o.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
  o.setWorldTransform(btTransform(btQuaternion::getIdentity(),
                                  physics_backend::ToBt(w.joiner[kBox]->transform()->position())));
  for (auto _ : state) {
    o.forceActivationState(ISLAND_SLEEPING);
    bw.addCollisionObject(&o, btBroadphaseProxy::StaticFilter,
                          btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    bw.updateSingleAabb(&o);
    bw.removeCollisionObject(&o);
  }
}

// Join, moved and scaled into place (as the maze places a copy made at the origin), seen by the next
// query; leave, moved back, seen by the next query.
void BM_PlaceLeave_Ours(benchmark::State& state) {
  JoinWorld& w = WorldOf(int(state.range(1)));
  Collider* c = w.joiner[state.range(0)];
  Transform* t = c->transform();
  const Vector3 home = t->position();
  for (auto _ : state) {
    c->SetEnabled(true);
    t->SetLocalScale(Vector3(1.5f, 1, 1.5f));
    t->SetPosition(home + Vector3(0.5f, 0, 0));
    SyncForQuery();
    c->SetEnabled(false);
    t->SetLocalScale(Vector3(1));
    t->SetPosition(home);
    SyncForQuery();
  }
}

// A frame's query after only the player moved: what the world pays each frame for keeping up.
void BM_QueryAfterPlayerMoved_Ours(benchmark::State& state) {
  JoinWorld& w = WorldOf(int(state.range(1)));
  float x = 0;
  for (auto _ : state) {
    w.walker->SetPosition(Vector3(x += 0.01f, 1, 0));
    SyncForQuery();
  }
}

void WorldArgs(benchmark::internal::Benchmark* b) {
  for (int shape : {kBox, kMesh})
    for (int n : kWorldSizes) b->Args({shape, n});
}

using bench::SummaryReporter;

// Microseconds of one run of NAME on SHAPE in a world of N colliders; -1 when it did not run.
double Us(const SummaryReporter& rep, const std::string& name, int shape, int n) {
  const auto it = rep.msWithArgs.find(name + "/" + std::to_string(shape) + "/" + std::to_string(n));
  return it == rep.msWithArgs.end() ? -1 : it->second * 1e3;
}

}  // namespace

BENCHMARK(BM_JoinLeave_Ours)->Apply(WorldArgs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_JoinLeave_RawBullet)->Apply(WorldArgs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlaceLeave_Ours)->Apply(WorldArgs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QueryAfterPlayerMoved_Ours)
    ->Args({kBox, 0})
    ->Args({kBox, 1000})
    ->Args({kBox, 8000})
    ->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  SummaryReporter rep;
  benchmark::RunSpecifiedBenchmarks(&rep);
  const char* shapes[] = {"box", "mesh"};
  std::printf(
      "\njoin + leave of one static collider, us (goal: the 8,000 world within 2x of the empty one)\n");
  std::printf("%-6s %-6s %10s %10s %10s\n", "shape", "world", "ours", "raw Bullet", "placed");
  bool met = true, any = false;
  for (int s : {kBox, kMesh}) {
    const double base = Us(rep, "BM_JoinLeave_Ours", s, 0), placedBase = Us(rep, "BM_PlaceLeave_Ours", s, 0);
    for (int n : kWorldSizes) {
      const double ours = Us(rep, "BM_JoinLeave_Ours", s, n), placed = Us(rep, "BM_PlaceLeave_Ours", s, n);
      std::printf("%-6s %-6d %10.2f %10.2f %10.2f\n", shapes[s], n, ours,
                  Us(rep, "BM_JoinLeave_RawBullet", s, n), placed);
      if (n == 8000 && base > 0 && ours > 0) {
        any = true;
        met = met && ours <= 2 * base && (placed < 0 || placedBase <= 0 || placed <= 2 * placedBase);
        bench::ReportRatio((std::string("join + leave of a ") + shapes[s] + " in 8,000 against an empty world").c_str(),
                           ours, base, 2.0, "us");
      }
    }
  }
  if (any) std::printf("goal (8,000 within 2x of 0, joined and placed): %s\n", met ? "met" : "NOT met");
  // Bullet's own add into an empty tree is the floor no world of ours can reach; how far off that is.
  for (int s : {kBox, kMesh}) {
    const double o0 = Us(rep, "BM_JoinLeave_Ours", s, 0), o1 = Us(rep, "BM_JoinLeave_Ours", s, 1000),
                 o8 = Us(rep, "BM_JoinLeave_Ours", s, 8000), r0 = Us(rep, "BM_JoinLeave_RawBullet", s, 0),
                 r8 = Us(rep, "BM_JoinLeave_RawBullet", s, 8000);
    if (o0 > 0 && o1 > 0 && o8 > 0 && r0 > 0 && r8 > 0)
      std::printf(
          "%s: 8,000 / 0 ours %.1fx, raw Bullet %.1fx; 8,000 / 1,000 ours %.1fx; ours / raw at 8,000 %.2fx\n",
          shapes[s], o8 / o0, r8 / r0, o8 / o1, o8 / r8);
  }
  const double q0 = Us(rep, "BM_QueryAfterPlayerMoved_Ours", kBox, 0),
               q8 = Us(rep, "BM_QueryAfterPlayerMoved_Ours", kBox, 8000);
  if (q0 > 0 && q8 > 0)
    std::printf("a query after the player moved: %.2f us in the empty world, %.2f us among 8,000\n", q0, q8);
  Engine::InstallScene(nullptr);
  Physics::Shutdown();
  benchmark::Shutdown();
  return 0;
}
