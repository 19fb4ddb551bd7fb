// Frames per second of a sandbox-sized scene (floor, walls, twenty boxes, lights, fog, sky, a text) at
// 1280 x 720 with the GL renderer, under Mesa's software rasteriser when run in Xvfb. Without a display
// the program runs itself again under xvfb-run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/common/GLBenchMain.h"
#include "engine/core/Asset.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PostProcessing.h"
#include "engine/render/Render.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Window.h"
#include "engine/text/Text.h"
#include "tests/support/Boxes.h"

using namespace engine;

namespace {

// Each call makes a new material; callers that want to share one must keep the pointer.
std::shared_ptr<Material> Coloured(float r, float g, float b) {
  auto m = std::make_shared<Material>();
  m->SetColor(Color(r, g, b, 1));
  return m;
}

constexpr auto Box = &testbox::Drawn;

// Set by BuildSandbox() on each call, so that the benchmark can add post-processing to the current
// scene's camera.
Camera* gCamera = nullptr;

void BuildSandbox() {
  // Installed first, so that the objects created below belong to this scene.
  Engine::InstallScene(new Scene("Sandbox"));
  RenderSettings::Current().fog = true;
  RenderSettings::Current().fogColor = Color(0.45f, 0.47f, 0.5f, 1);
  RenderSettings::Current().fogStartDistance = 10;
  RenderSettings::Current().fogEndDistance = 60;
  RenderSettings::Current().skybox = Assets::Load<Material>("Sky");

  GameObject* cam = GameObject::Create("Main Camera");
  cam->SetTag("MainCamera");
  // Near one corner, turned 45 degrees and tilted down by 8, so the view runs along the diagonal
  // of the floor.
  cam->transform()->SetPosition({-18, 3, -18});
  cam->transform()->SetEulerAngles({8, 45, 0});
  gCamera = cam->AddComponent<Camera>();

  GameObject* floor = GameObject::Create("Floor");
  floor->transform()->SetLocalScale({5, 1, 5});
  floor->AddComponent<MeshFilter>()->mesh = Assets::Load<Mesh>("plane");
  floor->AddComponent<MeshRenderer>()->SetSharedMaterial(Coloured(0.5f, 0.5f, 0.45f));
  // One material shared by the four walls, unlike the crates, which get one each.
  auto wall = Coloured(0.7f, 0.68f, 0.6f);
  // Each wall is 4 high and centred at y = 2, so it stands on the floor; together they close a 50
  // x 50 square.
  Box("WallN", {0, 2, 25}, {50, 4, 0.5f}, wall);
  Box("WallS", {0, 2, -25}, {50, 4, 0.5f}, wall);
  Box("WallE", {25, 2, 0}, {0.5f, 4, 50}, wall);
  Box("WallW", {-25, 2, 0}, {0.5f, 4, 50}, wall);
  for (int i = 0; i < 20; ++i) {
    // Five columns 7 apart and four rows 8 apart; i / 5 is an integer division. Crate 7 is in
    // column 2, row 1, at x = 0, z = -2.
    const float x = static_cast<float>(i % 5) * 7 - 14, z = static_cast<float>(i / 5) * 8 - 10;
    // Red rises from 0.3 to 0.87 and blue falls from 0.8 to 0.23 over the twenty crates, so no two
    // share a material or a colour.
    GameObject* b =
        Box("Crate", {x, 0.75f, z}, {1.5f, 1.5f, 1.5f}, Coloured(0.3f + 0.03f * i, 0.4f, 0.8f - 0.03f * i));
    b->transform()->SetEulerAngles({0, static_cast<float>(i * 17), 0});
  }
  GameObject* sun = GameObject::Create("Sun");
  sun->transform()->SetEulerAngles({50, -30, 0});
  Light* l = sun->AddComponent<Light>();
  l->type = LightType::Directional;
  for (int i = 0; i < 2; ++i) {
    GameObject* lamp = GameObject::Create("Lamp");
    // The lamps are 16 apart with a range of 12 each, so their light overlaps around the middle of
    // the room. Their type is left at the default.
    lamp->transform()->SetPosition({i ? 8.f : -8.f, 2.5f, 0});
    Light* p = lamp->AddComponent<Light>();
    p->color = Color(1, 0.8f, 0.5f, 1);
    p->range = 12;
    p->intensity = 1.5f;
  }
  GameObject* sign = GameObject::Create("Sign");
  sign->transform()->SetPosition({0, 3, 0});
  // The same 45 degree turn as the camera's, so the text is seen face on.
  sign->transform()->SetEulerAngles({0, 45, 0});
  auto* t = sign->AddComponent<TextMesh>();
  t->text = "Песочница / Sandbox";
  t->anchor = TextAnchor::MiddleCenter;
  t->characterSize = 0.6f;
}

void BM_SandboxFrame(benchmark::State& state) {
  // The benchmark's argument: 0 draws the plain scene, 1 adds post-processing.
  const bool post = state.range(0) != 0;
  BuildSandbox();
  // Added before the warm-up frames, so that the first use of its shaders is not timed either.
  if (post) gCamera->gameObject()->AddComponent<PostProcessing>();
  for (int i = 0; i < 5; ++i) Engine::RunFrame(1 / 60.f);  // uploads and shader warm-up
  for (auto _ : state) Engine::RunFrame(1 / 60.f);
  // A rate counter is divided by the elapsed time: 120 iterations in 2 seconds give 60.
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  // The function may be called several times while the library settles on an iteration count; each
  // call builds its own scene and removes it here, outside the timing.
  Engine::InstallScene(nullptr);
}
// The floor under every figure: clearing, copying to the window and swapping.
void BM_EmptyFrame(benchmark::State& state) {
  // The scene gets no camera, light or object.
  Engine::InstallScene(new Scene("Empty"));
  for (auto _ : state) Engine::RunFrame(1 / 60.f);
  Engine::InstallScene(nullptr);
}
// Wall-clock time, because the main thread's CPU time would leave out work done by the
// rasteriser's own threads.
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SandboxFrame)->ArgName("post")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Laying out a wrapped paragraph of mixed Cyrillic and Latin, once the glyphs are in the atlas.
void BM_TextLayoutWrapped(benchmark::State& state) {
  const std::string text =
      "Туман ложится на старую дорогу, and the lamps of the bunker flicker once more before the night. "
      "Ещё один шаг, и дверь откроется.";
  // Untimed, with the same text and size as the timed call, so the loop finds its glyphs ready.
  Text::Layout(text, 20, Rect(0, 0, 300, 400), TextAnchor::UpperLeft, true);
  for (auto _ : state) {
    TextLayout l = Text::Layout(text, 20, Rect(0, 0, 300, 400), TextAnchor::UpperLeft, true);
    // Using the result keeps the compiler from dropping the layout as dead code.
    benchmark::DoNotOptimize(l.quads.data());
  }
}
BENCHMARK(BM_TextLayoutWrapped);

}  // namespace

// The benchmarks above set up no window, renderer or text system themselves and rely on this call
// for it.
int main(int argc, char** argv) { return bench::RunGLBenchmarks(argc, argv); }
