// One frame of the aim scanner (the 16 x 16 grid and the centre ray) in a room of 500 objects, beside
// the same 257 rays through Bullet's own rayTest on the same world.
#include <benchmark/benchmark.h>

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
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/backend/BulletCommon.h"
#include "engine/render/Camera.h"
#include "engine/render/CanvasCommands.h"
#include "engine/render/Render.h"
#include "game/core/GameCore.h"
#include "game/core/GameStat.h"
#include "game/core/TarnelCore.h"
#include "game/player/GamePlayer.h"
#include "game/player/Interactor.h"

using namespace engine;

namespace {

// A 40 x 40 room with walls, floor and ceiling, 496 crates of many sizes inside, and the player with
// its camera near one end, looking along the room.
struct Room {
  // TheRoom() compares this with the active scene to tell whether the room is still the one
  // installed.
  Scene* scene = nullptr;
  Interactor* scanner = nullptr;
  Camera* camera = nullptr;

  Room() {
    Debug::SetConsoleOutput(false);
    RegisterPhysicsTypes();
    RegisterRenderTypes();
    RegisterGameCoreTypes();
    RegisterGamePlayerTypes();
    Input::SetScreenSize(1280, 720);
    Canvas::SetScreenSize(1280, 720);
    // The old scene goes out before its physics world is shut down, and the new world must exist
    // before the first collider is added below.
    Engine::InstallScene(nullptr);
    Physics::Shutdown();
    scene = new Scene("AimBench");
    Engine::InstallScene(scene);
    Physics::Initialize();
    auto box = [](const Vector3& at, const Vector3& size, float yaw) {
      GameObject* go = GameObject::Create("Box");
      go->transform()->SetPositionAndRotation(at, Math::FromEuler({0, yaw, 0}));
      go->AddComponent<BoxCollider>()->SetSize(size);
    };
    // Positions are box centres: the floor's top is at y = 0, the ceiling's underside at y = 5,
    // and the two end walls' inner faces at z = 19.5 and -19.5. These four boxes and the 496
    // crates make up the 500 objects.
    box({0, -0.5f, 0}, {40, 1, 40}, 0);
    box({0, 5.5f, 0}, {40, 1, 40}, 0);
    box({0, 2.5f, 20}, {40, 5, 1}, 0);
    box({0, 2.5f, -20}, {40, 5, 1}, 0);
    // The fixed seed repeats the same crates on each run of one build. Another compiler may lay
    // them out differently, since the order in which the arguments below draw their numbers is
    // unspecified.
    std::mt19937 rng(500);
    std::uniform_real_distribution<float> u(-19, 19), s(0.3f, 1.6f), yaw(0, 90);
    for (int i = 0; i < 496; ++i) {
      const Vector3 size(s(rng), s(rng), s(rng));
      // Half the height as y rests the crate on the floor: one 1.2 tall is centred at 0.6.
      box({u(rng), size.y * 0.5f, u(rng)}, size, yaw(rng));
    }
    GameObject* player = GameObject::Create("FPSController");
    player->transform()->SetPosition({0, 1, -18});
    // No TarnelCore component is created in this room, so its statics are filled by hand.
    TarnelCore::Player = player;
    TarnelCore::PlayerT = player->transform();
    TarnelCore::CharContrloller = player->AddComponent<CharacterController>();
    GameObject* eye = GameObject::Create("MainCamera");
    eye->transform()->SetParent(player->transform(), false);
    // Relative to the player at y = 1, this puts the eye at a height of 1.7.
    eye->transform()->SetLocalPosition({0, 0.7f, 0});
    camera = eye->AddComponent<Camera>();
    camera->farClipPlane = 100;
    TarnelCore::PlayerCamera = camera;
    TarnelCore::PlayerCameraT = eye->transform();
    scanner = eye->AddComponent<Interactor>();
    // No engine frame runs in this program, so Start is called by hand here and Update by the
    // benchmarks.
    scanner->Start();
    GameStat::TimeStat = 1;
    // Brings the physics world up to date with the transforms set above, before the first ray is
    // cast.
    Physics::SyncTransforms();
  }
  btDiscreteDynamicsWorld& bullet() { return physics_backend::World::Get().impl()->world; }
};

Room& TheRoom() {
  static std::unique_ptr<Room> r;
  // The library calls a benchmark function many times, so the room is built once and shared, and
  // rebuilt only if another scene has become active. Room holds plain pointers and has no
  // destructor, so dropping one destroys no engine object.
  if (!r || Engine::ActiveScene() != r->scene) r = std::make_unique<Room>();
  return *r;
}

void BM_AimScannerFrame_500Objects(benchmark::State& state) {
  Room& room = TheRoom();
  for (auto _ : state) {
    room.scanner->Update();
    benchmark::DoNotOptimize(room.scanner->Hit.distance);
  }
}

// The same rays (the grid at the last frame's offset and the centre ray) through Bullet's rayTest.
void BM_SameRaysThroughBulletRayTest(benchmark::State& state) {
  Room& room = TheRoom();
  // One untimed update fills in the offsets, grid steps and distance that the rays below are built
  // from.
  room.scanner->Update();
  const Interactor& s = *room.scanner;
  std::vector<Ray> rays;
  std::vector<float> lengths;
  // Both loops include 0, so the grid has Resolution + 1 rays a side: a Resolution of 15 gives
  // 256, and the centre ray makes 257.
  for (int x = s.Resolution; x >= 0; --x)
    for (int y = s.Resolution; y >= 0; --y) {
      rays.push_back(room.camera->ScreenPointToRay(
          Vector2(static_cast<float>(s.OffsetX + x * s.XGrid), static_cast<float>(s.OffsetY + y * s.YGrid))));
      // Kept in step with rays by index: grid rays reach CamDist, the centre ray kReach.
      lengths.push_back(s.CamDist);
    }
  rays.push_back(Ray(room.camera->transform()->position(), room.camera->transform()->forward()));
  lengths.push_back(Interactor::kReach);
  btDiscreteDynamicsWorld& bw = room.bullet();
  int hits = 0;
  for (auto _ : state) {
    hits = 0;
    for (size_t i = 0; i < rays.size(); ++i) {
      // rayTest takes two end points, not a direction and a length.
      const btVector3 from = physics_backend::ToBt(rays[i].origin),
                      to = physics_backend::ToBt(rays[i].GetPoint(lengths[i]));
      // A fresh callback for each ray, because it keeps the closest hit so far and would carry one
      // ray's result into the next.
      btCollisionWorld::ClosestRayResultCallback cb(from, to);
      bw.rayTest(from, to, cb);
      hits += cb.hasHit();
    }
    benchmark::DoNotOptimize(hits);
  }
  // hits restarts at 0 in each iteration, so this is the count for one frame, not a total.
  state.counters["hits"] = hits;
}

using bench::SummaryReporter;

}  // namespace

BENCHMARK(BM_AimScannerFrame_500Objects)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_SameRaysThroughBulletRayTest)->Unit(benchmark::kMillisecond)->Repetitions(5);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // The names must match the registered functions, or their results are not found.
  const bench::Spread ours = reporter.spread("BM_AimScannerFrame_500Objects"),
                      raw = reporter.spread("BM_SameRaysThroughBulletRayTest");
  // The ratio is Bullet's time over the scanner's: 0.05 ms against 0.10 ms prints 2.0x. The check
  // also keeps the division away from zero.
  if (ours.median > 0 && raw.median > 0)
    std::printf(
        "aim scanner frame, 500 objects: %.3f ms; the same rays through Bullet's rayTest %.3f ms, ratio "
        "%.1fx\n",
        ours.median, raw.median, raw.median / ours.median);
  if (ours.median > 0) bench::ReportFigure("aim scanner frame, 257 rays in 500 objects", ours, 0.1, "ms");
  Engine::InstallScene(nullptr);
  Physics::Shutdown();
  benchmark::Shutdown();
  return 0;
}
