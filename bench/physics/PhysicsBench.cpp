// Ray casts through the game's query and through Bullet's rayTest on the same world, side by side, and
// the character controller's Move.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/common/Goals.h"
#include "bench/common/SummaryReporter.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/backend/BulletCommon.h"

using namespace engine;

namespace {

struct BenchRay {
  Vector3 origin, direction;  // direction unit length
  float length;
  int exactBox = -1;  // nearest box by exact intersection, -1 for none
  double exactDistance = 0;
};

constexpr int kGrid = 30;  // boxes at (2x, 0, 2z), half extents 0.5

// Exact ray against an axis-aligned unit box, in double.
bool ExactBox(const BenchRay& r, const glm::dvec3& c, double& t) {
  double t0 = 0, t1 = r.length;
  for (int i = 0; i < 3; ++i) {
    const double o = r.origin[i], d = r.direction[i];
    if (d == 0) {
      if (std::abs(o - c[i]) > 0.5) return false;
      continue;
    }
    double a = (c[i] - 0.5 - o) / d, b = (c[i] + 0.5 - o) / d;
    if (a > b) std::swap(a, b);
    t0 = std::max(t0, a);
    t1 = std::min(t1, b);
  }
  if (t0 > t1) return false;
  t = t0;
  return true;
}

// A fresh scene and world.
void NewScene(const char* name) {
  Debug::SetConsoleOutput(false);
  RegisterPhysicsTypes();
  Engine::InstallScene(nullptr);
  Physics::Shutdown();
  Engine::InstallScene(new Scene(name));
  Physics::Initialize();
}

std::vector<GameObject*> BoxGrid() {
  std::vector<GameObject*> boxes;
  for (int x = 0; x < kGrid; ++x)
    for (int z = 0; z < kGrid; ++z) {
      GameObject* go = GameObject::Create("Box");
      go->transform()->SetPosition(Vector3(2.0f * x, 0, 2.0f * z));
      go->AddComponent<BoxCollider>();
      boxes.push_back(go);
    }
  return boxes;
}

struct BoxWorld {
  Scene* scene = nullptr;
  std::vector<GameObject*> boxes;
  std::vector<BenchRay> rays;

  BoxWorld() {
    NewScene("RayBench");
    scene = Engine::ActiveScene();
    boxes = BoxGrid();
    std::mt19937 rng(20240611);
    std::uniform_real_distribution<float> y(-0.4f, 0.4f), z(0, 58), dy(-0.2f, 0.2f), dz(-10, 10);
    for (int i = 0; i < 256; ++i) {
      const Vector3 o(-5, y(rng), z(rng));
      const Vector3 d(75, dy(rng), dz(rng));
      rays.push_back({o, glm::normalize(d), glm::length(d)});
    }
    rays.push_back({Vector3(-3, 0.1f, 20.3f), Vector3(1, 0, 0), 4});  // the aim ray
    for (BenchRay& r : rays) {
      double best = 1e300;
      for (int i = 0; i < int(boxes.size()); ++i) {
        double t;
        if (ExactBox(r, glm::dvec3(boxes[i]->transform()->position()), t) && t < best) {
          best = t;
          r.exactBox = i;
        }
      }
      r.exactDistance = best;
    }
    Physics::SyncTransforms();
  }
  btDiscreteDynamicsWorld& bullet() { return physics_backend::World::Get().impl()->world; }
};

BoxWorld& Boxes() {
  static std::unique_ptr<BoxWorld> w;
  if (!w || Engine::ActiveScene() != w->scene)
    w = std::make_unique<BoxWorld>();  // another benchmark took over
  return *w;
}

bool SameAsExact(const BenchRay& r, GameObject* hitObject, double distance) {
  if (r.exactBox < 0) return hitObject == nullptr;
  return hitObject == Boxes().boxes[size_t(r.exactBox)] && std::abs(distance - r.exactDistance) <= 1e-4;
}

void BM_Raycast257_Ours(benchmark::State& state) {
  BoxWorld& w = Boxes();
  int hits = 0, wrong = 0;
  for (auto _ : state) {
    hits = wrong = 0;
    for (const BenchRay& r : w.rays) {
      RaycastHit hit;
      const bool got =
          Physics::Raycast(r.origin, r.direction, r.length, LayerMask::kDefaultRaycastLayers, hit);
      hits += got;
      wrong += !SameAsExact(r, got ? hit.gameObject() : nullptr, hit.distance);
    }
    benchmark::DoNotOptimize(hits);
  }
  state.counters["hits"] = hits;
  state.counters["not_exact"] = wrong;
}

void BM_Raycast257_RawBullet(benchmark::State& state) {
  BoxWorld& w = Boxes();
  btDiscreteDynamicsWorld& bw = w.bullet();
  int hits = 0, wrong = 0;
  for (auto _ : state) {
    hits = wrong = 0;
    for (const BenchRay& r : w.rays) {
      const btVector3 from = physics_backend::ToBt(r.origin),
                      to = physics_backend::ToBt(r.origin + r.direction * r.length);
      btCollisionWorld::ClosestRayResultCallback cb(from, to);
      bw.rayTest(from, to, cb);
      GameObject* go = nullptr;
      if (cb.hasHit()) {
        ++hits;
        auto* st = static_cast<physics_backend::ColliderState*>(cb.m_collisionObject->getUserPointer());
        go = st->collider->gameObject();
      }
      wrong += !SameAsExact(r, go, cb.m_closestHitFraction * r.length);
    }
    benchmark::DoNotOptimize(hits);
  }
  state.counters["hits"] = hits;
  state.counters["not_exact"] = wrong;
}

// The ray benchmark's 900 boxes on a floor with 30 crates among them.
std::vector<Rigidbody*> StepScene() {
  NewScene("StepBench");
  BoxGrid();
  GameObject* floor = GameObject::Create("Floor");
  floor->transform()->SetPosition({29, -1, 29});
  floor->AddComponent<BoxCollider>()->SetSize({62, 1, 62});
  std::vector<Rigidbody*> bodies;
  for (int i = 0; i < 30; ++i) {
    GameObject* c = GameObject::Create("Crate");
    c->transform()->SetPosition({1.0f + 2 * (i % 6), 1, 1.0f + 2 * (i / 6)});
    c->AddComponent<BoxCollider>()->SetSize({0.8f, 0.8f, 0.8f});
    bodies.push_back(c->AddComponent<Rigidbody>());
  }
  for (int i = 0; i < 100; ++i) Physics::Simulate(0.02f);  // settle
  return bodies;
}

// One fixed step once the crates have gone to sleep.
void BM_FixedStep_900Boxes30Sleeping(benchmark::State& state) {
  StepScene();
  for (auto _ : state) Physics::Simulate(0.02f);
}

// One fixed step with the 30 crates kept awake, as while the player knocks them about.
void BM_FixedStep_900Boxes30Awake(benchmark::State& state) {
  std::vector<Rigidbody*> bodies = StepScene();
  int awake = 0;
  const uint64_t described = physics_backend::World::Get().describeCount();
  for (auto _ : state) {
    for (Rigidbody* rb : bodies) rb->WakeUp();
    Physics::Simulate(0.02f);
  }
  for (Rigidbody* rb : bodies) awake += !rb->IsSleeping();
  state.counters["awake"] = awake;
  // Colliders looked at again per step: the 30 that moved, none of the 901 static ones.
  state.counters["described/step"] =
      double(physics_backend::World::Get().describeCount() - described) / double(state.iterations());
  state.counters["goal_us"] = 60;
}

// The same scene straight in Bullet, with the world's settings: what the library itself costs per step.
void BM_FixedStep_900Boxes30Awake_RawBullet(benchmark::State& state) {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
  world.setGravity(btVector3(0, -9.81f, 0));
  world.setForceUpdateAllAabbs(false);
  btBoxShape unit(btVector3(0.5f, 0.5f, 0.5f)), floorShape(btVector3(31, 0.5f, 31)),
      crate(btVector3(0.4f, 0.4f, 0.4f));
  std::vector<std::unique_ptr<btCollisionObject>> statics;
  auto addStatic = [&](btCollisionShape* shape, const btVector3& at) {
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(shape);
    o->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
    o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    o->forceActivationState(ISLAND_SLEEPING);
    world.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                             btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    statics.push_back(std::move(o));
  };
  for (int x = 0; x < kGrid; ++x)
    for (int z = 0; z < kGrid; ++z) addStatic(&unit, btVector3(2.0f * x, 0, 2.0f * z));
  addStatic(&floorShape, btVector3(29, -1, 29));
  btVector3 inertia;
  crate.calculateLocalInertia(1, inertia);
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  for (int i = 0; i < 30; ++i) {
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &crate, inertia);
    info.m_startWorldTransform.setOrigin(btVector3(1.0f + 2 * (i % 6), 1, 1.0f + 2 * (i / 6)));
    auto b = std::make_unique<btRigidBody>(info);
    b->setSleepingThresholds(0.05f, 0.05f);
    world.addRigidBody(b.get());
    bodies.push_back(std::move(b));
  }
  for (int i = 0; i < 100; ++i) world.stepSimulation(0.02f, 0, 0.02f);
  for (auto _ : state) {
    for (auto& b : bodies) b->activate(true);
    world.stepSimulation(0.02f, 0, 0.02f);
  }
  for (auto& b : bodies) world.removeRigidBody(b.get());
  for (auto& o : statics) world.removeCollisionObject(o.get());
}

// A controller walking over a floor among boxes, turning as it goes.
void BM_CharacterControllerMove(benchmark::State& state) {
  NewScene("MoveBench");
  GameObject* floor = GameObject::Create("Floor");
  floor->transform()->SetPosition({0, -0.5f, 0});
  floor->AddComponent<BoxCollider>()->SetSize({60, 1, 60});
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> u(-12, 12), s(0.3f, 1.5f);
  for (int i = 0; i < 60; ++i) {
    GameObject* b = GameObject::Create("Box");
    const Vector3 size(s(rng), s(rng) * 0.6f, s(rng));
    b->transform()->SetPosition({u(rng), size.y * 0.5f, u(rng)});
    b->AddComponent<BoxCollider>()->SetSize(size);
  }
  GameObject* player = GameObject::Create("Player");
  player->transform()->SetPosition({0, 1.1f, 0});
  auto* cc = player->AddComponent<CharacterController>();
  Time::Current().deltaTime = 1.0f / 60;
  for (int i = 0; i < 10; ++i) cc->SimpleMove({0, 0, 0});
  float angle = 0;
  for (auto _ : state) {
    angle += 0.02f;
    cc->SimpleMove(Vector3(std::cos(angle), 0, std::sin(angle)) * 4.0f);
    if (glm::length(player->transform()->position()) > 14) player->transform()->SetPosition({0, 1.1f, 0});
  }
  state.counters["grounded"] = cc->isGrounded();
}

using bench::SummaryReporter;

}  // namespace

BENCHMARK(BM_Raycast257_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Raycast257_RawBullet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FixedStep_900Boxes30Sleeping)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FixedStep_900Boxes30Awake)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FixedStep_900Boxes30Awake_RawBullet)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CharacterControllerMove)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const auto ours = reporter.ms.find("BM_Raycast257_Ours"), raw = reporter.ms.find("BM_Raycast257_RawBullet");
  if (ours != reporter.ms.end() && raw != reporter.ms.end())
    std::printf("257 rays per frame: ours %.3f ms, raw Bullet rayTest %.3f ms, ratio %.1fx\n", ours->second,
                raw->second, raw->second / ours->second);
  const auto awake = reporter.ms.find("BM_FixedStep_900Boxes30Awake");
  const auto bullet = reporter.ms.find("BM_FixedStep_900Boxes30Awake_RawBullet");
  if (awake != reporter.ms.end())
    std::printf("fixed step, 900 static boxes and 30 awake bodies: %.1f us (goal <= 60 us)",
                awake->second * 1e3);
  if (awake != reporter.ms.end() && bullet != reporter.ms.end())
    std::printf("; the same in raw Bullet %.1f us", bullet->second * 1e3);
  if (awake != reporter.ms.end()) std::printf("\n");
  if (ours != reporter.ms.end()) bench::ReportFigure("257 rays on the 900-box world", ours->second, 0.15, "ms");
  if (awake != reporter.ms.end() && bullet != reporter.ms.end())
    bench::ReportRatio("fixed step, 900 static + 30 awake, against raw Bullet", awake->second * 1e3,
                       bullet->second * 1e3, 1.10, "us");
  Engine::InstallScene(nullptr);
  Physics::Shutdown();
  benchmark::Shutdown();
  return 0;
}
