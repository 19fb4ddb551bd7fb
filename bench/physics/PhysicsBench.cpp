// Ray casts through the game's query and through Bullet's rayTest on the same world, side by side, and
// the character controller's Move.
#include <benchmark/benchmark.h>

#include <chrono>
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

// The expected answer travels with the ray, so a timed loop only compares and never works it out.
// exactBox is an index into BoxWorld::boxes; exactDistance means something only when exactBox is
// not -1.
struct BenchRay {
  Vector3 origin, direction;  // direction unit length
  float length;
  int exactBox = -1;  // nearest box by exact intersection, -1 for none
  double exactDistance = 0;
};

// 30 by 30 makes 900 boxes with centres from 0 to 58 on both axes, leaving 1 m gaps between
// neighbours.
constexpr int kGrid = 30;  // boxes at (2x, 0, 2z), half extents 0.5
constexpr int kRaySets = 16;

// Exact ray against an axis-aligned unit box, in double.
bool ExactBox(const BenchRay& r, const glm::dvec3& c, double& t) {
  // Slab test: t0..t1 is the stretch of the ray inside all slabs so far. Starting from 0..length
  // rejects boxes behind the origin or past the end, and a ray that starts inside a box gets t =
  // 0.
  double t0 = 0, t1 = r.length;
  for (int i = 0; i < 3; ++i) {
    const double o = r.origin[i], d = r.direction[i];
    // A ray parallel to this pair of faces would divide by zero, so it is either between them or a
    // miss. The aim ray, direction (1, 0, 0), comes through here for y and z.
    if (d == 0) {
      if (std::abs(o - c[i]) > 0.5) return false;
      continue;
    }
    // For the aim ray from x = -3 and a box at x = 0: a = 2.5, b = 3.5, so the hit is at 2.5. A
    // negative direction gives them in reverse, hence the swap.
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

// z runs fastest, so the box at (4, 0, 6) has index 2 * 30 + 3 = 63.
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
  // Sets of 257 rays (256 across the grid, the aim ray last), a different set each frame.
  std::vector<std::vector<BenchRay>> sets;

  BoxWorld() {
    NewScene("RayBench");
    scene = Engine::ActiveScene();
    boxes = BoxGrid();
    // The fixed seed makes each run cast the same rays, so figures can be compared between runs.
    std::mt19937 rng(20240611);
    std::uniform_real_distribution<float> y(-0.4f, 0.4f), z(0, 58), dy(-0.2f, 0.2f), dz(-10, 10), aimZ(0, 58),
        aimY(-0.45f, 0.45f);
    for (int set = 0; set < kRaySets; ++set) {
      std::vector<BenchRay> rays;
      for (int i = 0; i < 256; ++i) {
        // From x = -5 to x = 70, past the last box face at 58.5, so a ray crosses the whole grid
        // unless a box stops it. The end may be up to 0.6 off the middle height, above or below
        // the boxes' 0.5.
        const Vector3 o(-5, y(rng), z(rng));
        const Vector3 d(75, dy(rng), dz(rng));
        rays.push_back({o, glm::normalize(d), glm::length(d)});
      }
      // It ends at x = 1, so only the first row of boxes is in reach: a hit at 2.5 when z meets a
      // box, a miss when z falls in a gap.
      rays.push_back({Vector3(-3, aimY(rng), aimZ(rng)), Vector3(1, 0, 0), 4});  // the aim ray, short
      for (BenchRay& r : rays) {
        // Brute force over all 900 boxes, done once here outside the timing. With no hit, best
        // stays 1e300 and exactBox stays -1.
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
      sets.push_back(std::move(rays));
    }
    // The raw benchmark casts straight into Bullet's world, so the boxes' places have to be up to
    // date there before any ray is timed.
    Physics::SyncTransforms();
  }
  btDiscreteDynamicsWorld& bullet() { return physics_backend::World::Get().impl()->world; }
};

// Both ray benchmarks and their repetitions share one world while its scene is active. A rebuild
// destroys the old BoxWorld, so don't keep the reference across a change of scene.
BoxWorld& Boxes() {
  static std::unique_ptr<BoxWorld> w;
  if (!w || Engine::ActiveScene() != w->scene)
    w = std::make_unique<BoxWorld>();  // another benchmark took over
  return *w;
}

// Rays of ours that missed the exact answer, over every frame of every run: must stay 0.
long gOursNotExact = 0;

// An expected miss needs a null object, and the distance is then ignored. An expected hit needs
// the very same box, so a neighbour at an equal distance still counts as wrong; the 1e-4 leaves
// room for float rounding in the query.
bool SameAsExact(const BenchRay& r, GameObject* hitObject, double distance) {
  if (r.exactBox < 0) return hitObject == nullptr;
  return hitObject == Boxes().boxes[size_t(r.exactBox)] && std::abs(distance - r.exactDistance) <= 1e-4;
}

void BM_Raycast257_Ours(benchmark::State& state) {
  BoxWorld& w = Boxes();
  int hits = 0, wrong = 0, frame = 0;
  for (auto _ : state) {
    // hits starts again each frame, so its counter shows the last frame alone, while wrong adds up
    // over all frames.
    hits = 0;
    for (const BenchRay& r : w.sets[size_t(frame++ % kRaySets)]) {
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
  gOursNotExact += wrong;
}

void BM_Raycast257_RawBullet(benchmark::State& state) {
  BoxWorld& w = Boxes();
  btDiscreteDynamicsWorld& bw = w.bullet();
  int hits = 0, wrong = 0, frame = 0;
  for (auto _ : state) {
    hits = 0;
    for (const BenchRay& r : w.sets[size_t(frame++ % kRaySets)]) {
      // rayTest takes two end points, not a direction and a length.
      const btVector3 from = physics_backend::ToBt(r.origin),
                      to = physics_backend::ToBt(r.origin + r.direction * r.length);
      btCollisionWorld::ClosestRayResultCallback cb(from, to);
      bw.rayTest(from, to, cb);
      GameObject* go = nullptr;
      if (cb.hasHit()) {
        ++hits;
        // The cast relies on each object in this world carrying its ColliderState as user pointer;
        // an object added to it by hand would break that.
        auto* st = static_cast<physics_backend::ColliderState*>(cb.m_collisionObject->getUserPointer());
        go = st->collider->gameObject();
      }
      // The fraction runs along from..to, so times the length it is a distance: 0.625 of the 4 m
      // aim ray is 2.5 m.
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
  // The floor's top is at -0.5, level with the boxes' undersides, and it reaches from -2 to 60,
  // past the grid on each side.
  floor->transform()->SetPosition({29, -1, 29});
  floor->AddComponent<BoxCollider>()->SetSize({62, 1, 62});
  std::vector<Rigidbody*> bodies;
  for (int i = 0; i < 30; ++i) {
    GameObject* c = GameObject::Create("Crate");
    // Odd coordinates drop each crate into the space between four boxes: the one at 1 spans 0.6 to
    // 1.4 in a gap from 0.5 to 1.5.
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
  const physics_backend::World& world = physics_backend::World::Get();
  // Read after the settling steps, so the differences below cover only the timed ones.
  const uint64_t described = world.describeCount(), posed = world.poseCount();
  for (auto _ : state) {
    // Woken before each step, or resting crates would fall asleep and the step would get cheaper.
    // The raw version wakes its bodies inside the timing too.
    for (Rigidbody* rb : bodies) rb->WakeUp();
    Physics::Simulate(0.02f);
  }
  for (Rigidbody* rb : bodies) awake += !rb->IsSleeping();
  state.counters["awake"] = awake;
  // Colliders whose pose was brought up to date per step: the 30 crates the step moved, none of the 901
  // static ones. None is described again: a body carries its colliders without looking at their fields.
  const double steps = double(state.iterations());
  state.counters["posed/step"] = double(world.poseCount() - posed) / steps;
  state.counters["described/step"] = double(world.describeCount() - described) / steps;
}

// The same scene straight in Bullet, with the world's settings: what the library itself costs per step.
struct RawStepWorld {
  // Member order matters: the world is built from pointers to the four members above it and must
  // be destroyed before them. Bullet's objects borrow their shapes, so those must outlive the
  // objects' time in the world.
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  // Bullet takes half extents: the 62 x 1 x 62 floor becomes 31, 0.5, 31 and the 0.8 crate 0.4.
  btBoxShape unit{btVector3(0.5f, 0.5f, 0.5f)}, floorShape{btVector3(31, 0.5f, 31)},
      crate{btVector3(0.4f, 0.4f, 0.4f)};
  std::vector<std::unique_ptr<btCollisionObject>> statics;
  std::vector<std::unique_ptr<btRigidBody>> bodies;

  RawStepWorld() {
    world.setGravity(btVector3(0, -9.81f, 0));
    // Bullet then refreshes the bounds of active objects only, not those of the 901 static ones on
    // every step.
    world.setForceUpdateAllAabbs(false);
    for (int x = 0; x < kGrid; ++x)
      for (int z = 0; z < kGrid; ++z) AddStatic(&unit, btVector3(2.0f * x, 0, 2.0f * z));
    AddStatic(&floorShape, btVector3(29, -1, 29));
    btVector3 inertia;
    // A zero inertia would stop the crates from turning. For mass 1 and sides of 0.8 it is (0.64 +
    // 0.64) / 12, about 0.107 per axis.
    crate.calculateLocalInertia(1, inertia);
    for (int i = 0; i < 30; ++i) {
      btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &crate, inertia);
      info.m_startWorldTransform.setOrigin(btVector3(1.0f + 2 * (i % 6), 1, 1.0f + 2 * (i / 6)));
      auto b = std::make_unique<btRigidBody>(info);
      b->setSleepingThresholds(0.05f, 0.05f);
      world.addRigidBody(b.get());
      bodies.push_back(std::move(b));
    }
    // With 0 as the substep limit Bullet takes exactly one step of the given time, with no
    // accumulating or interpolating.
    for (int i = 0; i < 100; ++i) world.stepSimulation(0.02f, 0, 0.02f);
  }
  ~RawStepWorld() {
    // The world holds plain pointers, so everything leaves it before the vectors free the objects.
    for (auto& b : bodies) world.removeRigidBody(b.get());
    for (auto& o : statics) world.removeCollisionObject(o.get());
  }
  void AddStatic(btCollisionShape* shape, const btVector3& at) {
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(shape);
    o->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
    o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    o->forceActivationState(ISLAND_SLEEPING);
    // The mask leaves out the static group, so static objects never form pairs with each other.
    world.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                             btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    statics.push_back(std::move(o));
  }
  void Step() {
    for (auto& b : bodies) b->activate(true);
    world.stepSimulation(0.02f, 0, 0.02f);
  }
};

void BM_FixedStep_900Boxes30Awake_RawBullet(benchmark::State& state) {
  RawStepWorld raw;
  for (auto _ : state) raw.Step();
}

// Ours and raw Bullet on the same scene, stepped in turns (blocks of steps, the order swapped each round)
// so a change in the machine's speed falls on both: the figures are per step, the ratio the median of the
// rounds' ratios.
struct StepPair {
  bench::Spread ours, raw, ratio;
};
StepPair InterleavedSteps(int rounds, int steps) {
  std::vector<Rigidbody*> bodies = StepScene();
  RawStepWorld raw;
  auto oursBlock = [&] {
    // The waking is inside the clock here and in raw.Step(), so both sides pay for it.
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < steps; ++i) {
      for (Rigidbody* rb : bodies) rb->WakeUp();
      Physics::Simulate(0.02f);
    }
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count() / steps;
  };
  auto rawBlock = [&] {
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < steps; ++i) raw.Step();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count() / steps;
  };
  oursBlock();
  rawBlock();  // warm both
  std::vector<double> o, r, q;
  for (int round = 0; round < rounds; ++round) {
    double a, b;
    // Swapping who goes first keeps a steady drift in speed from always falling on the same side.
    if (round % 2) {
      b = rawBlock();
      a = oursBlock();
    } else {
      a = oursBlock();
      b = rawBlock();
    }
    o.push_back(a);
    r.push_back(b);
    // Both blocks ran back to back, so 110 us against 100 us gives 1.1 even if the whole round was
    // slow.
    q.push_back(a / b);
  }
  return {bench::SpreadOf(o), bench::SpreadOf(r), bench::SpreadOf(q)};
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
    // Half the height puts the box on the floor, whose top is at y = 0.
    b->transform()->SetPosition({u(rng), size.y * 0.5f, u(rng)});
    b->AddComponent<BoxCollider>()->SetSize(size);
  }
  GameObject* player = GameObject::Create("Player");
  player->transform()->SetPosition({0, 1.1f, 0});
  auto* cc = player->AddComponent<CharacterController>();
  // No frame loop runs here to set the frame time, so it is fixed at 60 frames a second.
  Time::Current().deltaTime = 1.0f / 60;
  for (int i = 0; i < 10; ++i) cc->SimpleMove({0, 0, 0});
  float angle = 0;
  for (auto _ : state) {
    angle += 0.02f;
    cc->SimpleMove(Vector3(std::cos(angle), 0, std::sin(angle)) * 4.0f);
    // Box centres lie within 12 m on each axis; a walker that strays past 14 m is put back, so the
    // timing doesn't drift into walking over empty floor.
    if (glm::length(player->transform()->position()) > 14) player->transform()->SetPosition({0, 1.1f, 0});
  }
  state.counters["grounded"] = cc->isGrounded();
}

using bench::SummaryReporter;

}  // namespace

// The five repetitions give main a spread to take the median from. It looks the results up by
// function name, so a rename here must be made there too.
BENCHMARK(BM_Raycast257_Ours)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_Raycast257_RawBullet)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_FixedStep_900Boxes30Sleeping)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FixedStep_900Boxes30Awake)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FixedStep_900Boxes30Awake_RawBullet)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CharacterControllerMove)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const bench::Spread ours = reporter.spread("BM_Raycast257_Ours"),
                      raw = reporter.spread("BM_Raycast257_RawBullet");
  // A median that isn't positive means the benchmark gave no result, for example when a filter
  // left it out. This ratio is raw over ours, so above 1 ours is faster; the step ratio below is
  // the other way round.
  if (ours.median > 0 && raw.median > 0)
    std::printf("257 rays per frame: ours %.3f ms, raw Bullet rayTest %.3f ms, ratio %.1fx\n", ours.median,
                raw.median, raw.median / ours.median);
  if (ours.median > 0) {
    bench::ReportFigure("257 rays on the 900-box world", ours, 0.15, "ms");
    bench::ReportCount("257 rays on the 900-box world: rays off the exact answer", double(gOursNotExact), 0);
  }
  // Runs whatever the filter chose: 15 rounds and a warm-up of 200 steps make 3,200 steps a side.
  const StepPair steps = InterleavedSteps(15, 200);
  std::printf(
      "fixed step, 900 static boxes and 30 awake bodies, in turns with raw Bullet: ours %.1f us, raw %.1f us "
      "(medians), ratio %.3f (rounds %.3f..)\n",
      steps.ours.median, steps.raw.median, steps.ratio.median, steps.ratio.min);
  bench::ReportRatio("fixed step, 900 static + 30 awake, against raw Bullet", steps.ours, steps.raw,
                     steps.ratio, 1.10, "us");
  Engine::InstallScene(nullptr);
  Physics::Shutdown();
  benchmark::Shutdown();
  return 0;
}
