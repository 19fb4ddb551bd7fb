/*
 * Checks the render components by their computed results, without looking at drawn pixels: camera
 * choice and rays, bounds, scene loading, particles, animator motions, text and quality settings.
 * Objects are built in the test's scene or read from scene text, and time moves by explicit
 * Simulate and Evaluate calls, so counts and poses follow from the seconds passed in. Render
 * settings, quality settings and the random generator are shared by the whole program. Tests that
 * change the settings put the defaults back at their end.
 */
#include <cmath>

#include "RenderTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/CanvasCommands.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TextMesh.h"

using namespace engine;

namespace {

class Components : public rendertest::SceneTest {};

// The camera is enabled and its object active on return, so the tag alone decides whether
// Camera::main considers it.
Camera* MakeCamera(const char* name, const char* tag) {
  GameObject* go = GameObject::Create(name);
  go->SetTag(tag);
  return go->AddComponent<Camera>();
}

TEST_F(Components, MainCameraIsTheFirstEnabledOneTaggedMainCamera) {
  Camera* free = MakeCamera("Free", "Untagged");
  Camera* player = MakeCamera("Player", "MainCamera");
  Camera* spare = MakeCamera("Spare", "MainCamera");
  EXPECT_EQ(Camera::main(), player);
  // Switching off the component and, further down, the whole object both take a camera out of the
  // choice, and the next one in creation order steps in.
  player->SetEnabled(false);
  EXPECT_EQ(Camera::main(), spare);
  spare->gameObject()->SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr) << "an untagged camera is never the main one";
  // Free was created first, so without its depth it would be expected at the front; sorting by
  // depth puts it last. Spare is still inactive and is left out, which makes two.
  free->depth = 2;
  player->SetEnabled(true);
  const auto all = Camera::allCameras();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0], player);
  EXPECT_EQ(all[1], free) << "higher depth draws later";
}

TEST_F(Components, ScreenPointRaysGoThroughThePixelFromTheNearPlane) {
  Canvas::SetScreenSize(800, 600);
  Camera* cam = MakeCamera("Cam", "MainCamera");
  cam->transform()->SetPosition({1, 2, 3});
  cam->transform()->SetEulerAngles({20, 90, 0});
  // On an 800 x 600 screen this is the exact centre, so the ray must run along the view axis. The
  // camera is moved and turned on two axes, so a ray left in camera space would fail.
  const Ray centre = cam->ScreenPointToRay(Vector3(400, 300, 0));
  EXPECT_NEAR(glm::dot(centre.direction, cam->transform()->forward()), 1, 1e-5);
  // Projecting the origin's offset onto the forward axis gives its depth, which has to equal the
  // near plane's distance: rays start on that plane and not at the camera.
  EXPECT_NEAR(glm::dot(centre.origin - Vector3(1, 2, 3), cam->transform()->forward()), cam->nearClipPlane,
              1e-4);

  const Vector2 pixels[] = {{0, 0}, {800, 600}, {123, 456}, {799, 1}};
  for (const Vector2& p : pixels) {
    SCOPED_TRACE(p.x);
    const Ray r = cam->ScreenPointToRay(p);
    EXPECT_NEAR(glm::length(r.direction), 1, 1e-5);
    // A round trip: a point 25 units along the ray must project back onto the pixel it came from.
    // The z of the result is the depth along the view axis, which is less than 25 plus the near
    // distance for slanted rays, hence the loose lower limit.
    const Vector3 s = cam->WorldToScreenPoint(r.GetPoint(25));
    EXPECT_NEAR(s.x, p.x, 0.05);
    EXPECT_NEAR(s.y, p.y, 0.05);
    EXPECT_GT(s.z, 25 * 0.5f);
  }
  // Bottom left is below and to the left of the view axis.
  const Ray corner = cam->ScreenPointToRay(Vector2(0, 0));
  EXPECT_LT(glm::dot(corner.direction, cam->transform()->up()), 0);
  EXPECT_LT(glm::dot(corner.direction, cam->transform()->right()), 0);
  EXPECT_LT(cam->WorldToScreenPoint(Vector3(1, 2, 3) - cam->transform()->forward()).z, 0) << "behind";
}

TEST_F(Components, RendererBoundsFollowMeshAndTransform) {
  GameObject* parent = GameObject::Create("Room");
  parent->transform()->SetLocalScale({2, 2, 2});
  GameObject* go = GameObject::Create("Box");
  go->transform()->SetParent(parent->transform());
  go->transform()->SetLocalPosition({5, 0, 0});
  go->transform()->SetLocalScale({1, 2, 3});
  go->transform()->SetLocalEulerAngles({0, 90, 0});
  go->AddComponent<MeshFilter>()->mesh = Assets::Load<Mesh>("cube");
  auto* r = go->AddComponent<MeshRenderer>();
  // The cube has sides of 1. The parent's scale of 2 puts the centre at 5 x 2 = 10 and makes the
  // sides 2, 4 and 6; the quarter turn about y then swaps x and z, giving 6, 4 and 2.
  const Bounds b = r->bounds();
  EXPECT_NEAR(b.center.x, 10, 1e-4);
  EXPECT_NEAR(b.size().x, 6, 1e-4);  // the local z side turned onto x
  EXPECT_NEAR(b.size().y, 4, 1e-4);
  EXPECT_NEAR(b.size().z, 2, 1e-4);
  EXPECT_EQ(r->mesh(), go->GetComponent<MeshFilter>()->mesh.get());

  // The renderer keeps its filter: one added after it, a mesh swapped in, and the filter gone all show.
  GameObject* late = GameObject::Create("Late");
  auto* lr = late->AddComponent<MeshRenderer>();
  EXPECT_EQ(lr->mesh(), nullptr);
  auto* filter = late->AddComponent<MeshFilter>();
  filter->mesh = Assets::Load<Mesh>("cube");
  EXPECT_EQ(lr->mesh(), filter->mesh.get());
  filter->mesh = Assets::Load<Mesh>("plane");
  EXPECT_EQ(lr->mesh(), filter->mesh.get());
  // Destroyed at once, so the renderer has to notice on its next call, with no frame in between to
  // refresh a kept pointer.
  DestroyImmediate(filter);
  EXPECT_EQ(lr->mesh(), nullptr);
}

TEST_F(Components, SceneDataReachesTheRenderComponentsAndSettings) {
  // Starting from the defaults makes sure that the values checked below come from the scene text
  // and not from an earlier test.
  RenderSettings::ResetDefaults();
  std::vector<std::string> errors;
  auto scene = SceneLoader::LoadFromText("Lit", R"({
    "settings": {"RenderSettings": {"fog": true, "fogColor": [0.2, 0.3, 0.4, 1], "fogStartDistance": 10,
                                     "fogEndDistance": 50, "skybox": "material:Sky"}},
    "objects": [
      {"name": "Box", "components": [{"type": "MeshFilter", "mesh": "mesh:cube"},
                                     {"type": "MeshRenderer", "materials": ["material:Default", "material:Sky"]}]},
      {"name": "Lamp", "components": [{"type": "Light", "lightType": "Spot", "range": 7, "spotAngle": 40}]},
      {"name": "Sign", "components": [{"type": "TextMesh", "text": "Выход", "anchor": "MiddleCenter"}]},
      {"name": "Cam", "tag": "MainCamera",
       "components": [{"type": "Camera", "clearFlags": "SolidColor", "farClipPlane": 80}]},
      {"name": "Door", "components": [{"type": "Animator",
          "parameters": [{"name": "Open", "type": "Bool"}],
          "motions": [{"parameter": "Open", "rotation": [0, 90, 0], "duration": 0.5}]}]}
    ]
  })",
                                         errors);
  ASSERT_TRUE(scene) << (errors.empty() ? "" : errors[0]);
  // The scene is released from its smart pointer because the engine takes it over. Objects can be
  // found by name once it is installed.
  Engine::InstallScene(scene.release());
  EXPECT_TRUE(RenderSettings::Current().fog);
  EXPECT_EQ(RenderSettings::Current().fogColor, Color(0.2f, 0.3f, 0.4f, 1));
  EXPECT_FLOAT_EQ(RenderSettings::Current().fogEndDistance, 50);
  ASSERT_TRUE(RenderSettings::Current().skybox);
  EXPECT_TRUE(RenderSettings::Current().skybox->IsSky());

  auto* box = GameObject::Find("Box")->GetComponent<MeshRenderer>();
  ASSERT_EQ(box->sharedMaterials.size(), 2u);
  // Both places name the same material, and comparing the pointers shows that one shared asset
  // serves them, not two copies.
  EXPECT_EQ(box->sharedMaterials[1], RenderSettings::Current().skybox);
  EXPECT_NEAR(box->bounds().size().x, 1, 1e-5);
  EXPECT_EQ(GameObject::Find("Lamp")->GetComponent<Light>()->type, LightType::Spot);
  EXPECT_EQ(GameObject::Find("Sign")->GetComponent<TextMesh>()->anchor, TextAnchor::MiddleCenter);
  EXPECT_EQ(Camera::main()->clearFlags, CameraClearFlags::SolidColor);
  auto* door = GameObject::Find("Door")->GetComponent<Animator>();
  ASSERT_EQ(door->motions.size(), 1u);
  door->SetBool("Open", true);
  // Half a second is the motion's whole duration, so the door reaches the full 90 degrees in one
  // step.
  door->Evaluate(0.5f);
  EXPECT_NEAR(door->transform()->localEulerAngles().y, 90, 1e-3);

  // The same table serves the console: class-wide fields by name.
  const TypeInfo* rs = TypeRegistry::Find("RenderSettings");
  ASSERT_TRUE(rs);
  const FieldInfo* f = rs->FindField("fogColor");
  ASSERT_TRUE(f && f->IsStatic());
  // A static field belongs to no object, so it resolves with a null instance. The cast relies on
  // the field being a Color.
  EXPECT_EQ(*static_cast<Color*>(f->Resolve(nullptr)), Color(0.2f, 0.3f, 0.4f, 1));

  errors.clear();
  // Two objects are wrong in one text and two errors are expected, so loading must go on after the
  // first bad value to report the second, and still return no scene.
  EXPECT_FALSE(SceneLoader::LoadFromText("Bad", R"({"objects": [
      {"name": "Lamp", "components": [{"type": "Light", "lightType": "Laser"}]},
      {"name": "Box", "components": [{"type": "MeshFilter", "mesh": "mesh:teapot"}]}]})",
                                         errors));
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("Light.lightType"), std::string::npos) << errors[0];
  // Directional does not appear in the text, so finding it shows that the message lists the
  // accepted names.
  EXPECT_NE(errors[0].find("Directional"), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("teapot"), std::string::npos) << errors[1];
  RenderSettings::ResetDefaults();
}

TEST_F(Components, ParticleSystemPlayPauseStop) {
  auto* ps = GameObject::Create("Smoke")->AddComponent<ParticleSystem>();
  ps->emissionRate = 20;
  ps->startLifetime = 1;
  EXPECT_TRUE(ps->isPlaying()) << "plays on awake";
  // 20 particles a second for half a second make 10. After the pause, during which none are
  // emitted, another 0.25 seconds add 5.
  ps->Simulate(0.5f);
  EXPECT_EQ(ps->particleCount(), 10);

  ps->Pause();
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_TRUE(ps->isPaused());
  const Vector3 before = ps->particles()[0].position;
  ps->Simulate(0.3f);
  EXPECT_EQ(ps->particles()[0].position, before) << "paused particles hold still";
  EXPECT_EQ(ps->particleCount(), 10);
  ps->Play();
  EXPECT_TRUE(ps->isPlaying());
  ps->Simulate(0.25f);
  EXPECT_EQ(ps->particleCount(), 15);

  ps->Stop();
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_FALSE(ps->isStopped()) << "living particles finish their lives";
  // The first ten were at least 0.25 seconds old when the system stopped, so 0.8 more takes them
  // past their lifetime of 1. The last five need the further 0.5 seconds below.
  ps->Simulate(0.8f);
  EXPECT_EQ(ps->particleCount(), 5) << "the older ten reached their lifetime";
  ps->Simulate(0.5f);
  EXPECT_TRUE(ps->isStopped());

  // A one-shot burst stops playing by itself once its particles are gone.
  GameObject* flash = GameObject::Create("Flash");
  flash->SetActive(false);  // settings in place before it wakes, as scene data does
  auto* burst = flash->AddComponent<ParticleSystem>();
  burst->playOnAwake = false;
  burst->loop = false;
  burst->duration = 0.2f;
  burst->emissionRate = 0;
  burst->burstCount = 30;
  burst->startLifetime = 0.5f;
  flash->SetActive(true);
  EXPECT_FALSE(burst->isPlaying());
  // The burst comes out inside Play itself, before any time passes. A second Play that restarted
  // the system would give a new burst.
  burst->Play();
  EXPECT_EQ(burst->particleCount(), 30);
  burst->Play();
  EXPECT_EQ(burst->particleCount(), 30) << "playing a playing system changes nothing";
  // At 0.3 seconds the duration of 0.2 is over, but the particles live for 0.5, so the system
  // still counts as playing. At 0.6 they are dead and it stops.
  burst->Simulate(0.3f);
  EXPECT_TRUE(burst->isPlaying());
  burst->Simulate(0.3f);
  EXPECT_FALSE(burst->isPlaying());
  EXPECT_EQ(burst->particleCount(), 0);
}

// Scene data may ask for any count; a system never holds more than the limit, and a huge rate or burst
// neither allocates past it nor overflows its emission debt.
TEST_F(Components, ParticleCountsStopAtTheLimit) {
  auto* ps = GameObject::Create("Flood")->AddComponent<ParticleSystem>();
  // A lifetime far beyond the simulated second keeps the particles alive, so the count stays at
  // the limit because of the cap and not because deaths make room.
  ps->startLifetime = 10;
  ps->maxParticles = 100000000;
  ps->burstCount = 100000000;
  ps->emissionRate = 1e30f;
  // The system began playing when it was added, before these settings were in place. Stopping it
  // first makes Play start again and fire the burst.
  ps->Stop();
  ps->Play();
  EXPECT_EQ(ps->particleCount(), ParticleSystem::kParticleLimit);
  ps->Simulate(1);
  EXPECT_EQ(ps->particleCount(), ParticleSystem::kParticleLimit);
}

TEST_F(Components, ParticlesAreRepeatableAndLeaveTheGameRandomAlone) {
  Random::InitState(99);
  // The first value after seed 99 is noted and the seed set again. Had the particles drawn from
  // the shared generator, the value read at the end would be a later one.
  const float expected = Random::value();
  Random::InitState(99);
  std::vector<Vector3> first;
  for (int run = 0; run < 2; ++run) {
    auto* ps = GameObject::Create("Sparks")->AddComponent<ParticleSystem>();
    // Both runs use a fresh system with the same seed, so equal positions show that the scatter
    // depends on the seed and not on what ran before.
    ps->randomSeed = 7;
    ps->shape = ParticleSystemShapeType::Sphere;
    ps->Emit(50);
    ps->Simulate(0.1f);
    std::vector<Vector3> pos;
    for (const auto& p : ps->particles()) pos.push_back(p.position);
    ASSERT_GE(pos.size(), 50u) << "nothing to compare unless the burst came out";
    // If the particles all sat at one point, the comparison of the two runs would pass without
    // proving anything.
    EXPECT_NE(pos.front(), pos.back()) << "the sphere scatters them";
    if (run == 0)
      first = pos;
    else
      EXPECT_EQ(pos, first);
  }
  EXPECT_EQ(Random::value(), expected);
}

TEST_F(Components, AnimatorMotionsFollowTheirParameters) {
  GameObject* door = GameObject::Create("Door");
  GameObject* lid = GameObject::Create("Lid");
  lid->transform()->SetLocalPosition({0, 1, 0});
  auto* a = door->AddComponent<Animator>();
  // Swing and kick name no target and so move the door that carries the animator, one by rotation
  // and the other by position; lift moves the lid.
  AnimatorMotion swing;
  swing.parameter = "Open";
  swing.rotation = {0, 90, 0};
  swing.duration = 1;
  AnimatorMotion lift;
  lift.parameter = "Speed";
  // A blend takes its weight straight from the parameter's place between min and max: a speed of 1
  // between 0 and 2 gives 0.5, which adds half of the offset to the lid's rest height of 1.
  lift.mode = AnimatorMotionMode::Blend;
  lift.min = 0;
  lift.max = 2;
  lift.position = {0, 1, 0};
  lift.target = lid;
  AnimatorMotion kick;
  kick.parameter = "State";
  kick.condition = AnimatorCondition::Equals;
  kick.threshold = 2;
  kick.position = {0, 0, 1};
  kick.duration = 0.5f;
  a->motions = {swing, lift, kick};

  a->SetBool("Open", true);
  a->SetFloat("Speed", 1);
  // A quarter of the one-second swing turns the door 90 x 0.25 = 22.5 degrees. The later step of a
  // whole second would overshoot, so the weight is held at 1.
  a->Evaluate(0.25f);
  EXPECT_NEAR(door->transform()->localEulerAngles().y, 22.5, 1e-3);
  EXPECT_NEAR(lid->transform()->localPosition().y, 1.5, 1e-5) << "blend is immediate, from the rest pose";
  a->Evaluate(1);
  EXPECT_NEAR(door->transform()->localEulerAngles().y, 90, 1e-3);
  EXPECT_FLOAT_EQ(a->MotionWeight(0), 1);
  a->SetBool("Open", false);
  a->SetInteger("State", 2);
  // With Open false the swing runs back by half its duration, from 90 to 45, while the kick needs
  // just these 0.5 seconds to reach its full offset. The two do not disturb each other.
  a->Evaluate(0.5f);
  EXPECT_NEAR(door->transform()->localEulerAngles().y, 45, 1e-3);
  EXPECT_NEAR(door->transform()->localPosition().z, 1, 1e-5);
  // Any state other than the threshold of 2 ends the kick, which then returns to rest.
  a->SetInteger("State", 1);
  a->Evaluate(1);
  EXPECT_NEAR(door->transform()->localEulerAngles().y, 0, 1e-3);
  EXPECT_NEAR(door->transform()->localPosition().z, 0, 1e-5);
  EXPECT_EQ(a->GetInteger("State"), 1);
  // Asking for an unknown parameter gives false and does not create it, as the next check
  // confirms.
  EXPECT_FALSE(a->GetBool("Missing"));
  EXPECT_FALSE(a->HasParameter("Missing"));
}

TEST_F(Components, AnimatorTriggerSwingsOutAndBackOnce) {
  GameObject* gun = GameObject::Create("Gun");
  auto* a = gun->AddComponent<Animator>();
  a->parameters = {AnimatorParameter{"Fire", AnimatorParameterType::Trigger, 0}};
  AnimatorMotion recoil;
  recoil.parameter = "Fire";
  recoil.position = {0, 0, -0.2f};
  // The duration covers one way: 0.1 seconds out and the same again back. Half of the way out
  // gives -0.1, the end of it -0.2, and another 0.1 returns the gun to 0.
  recoil.duration = 0.1f;
  a->motions = {recoil};
  a->SetTrigger("Fire");
  a->Evaluate(0.05f);
  // The first Evaluate consumes the trigger while the motion itself goes on, so the swing must not
  // depend on the parameter staying set.
  EXPECT_FALSE(a->GetBool("Fire")) << "used up";
  EXPECT_NEAR(gun->transform()->localPosition().z, -0.1f, 1e-5);
  a->Evaluate(0.05f);
  EXPECT_NEAR(gun->transform()->localPosition().z, -0.2f, 1e-5);
  a->Evaluate(0.1f);
  EXPECT_NEAR(gun->transform()->localPosition().z, 0, 1e-5);
  a->Evaluate(0.1f);
  EXPECT_NEAR(gun->transform()->localPosition().z, 0, 1e-5) << "once per trigger";
}

TEST_F(Components, TextMeshBoundsFollowAnchorSizeAndRenderer) {
  GameObject* go = GameObject::Create("Sign");
  go->transform()->SetPosition({3, 2, 1});
  auto* t = go->AddComponent<TextMesh>();
  t->text = "Привет";
  t->anchor = TextAnchor::MiddleCenter;
  const Bounds mid = t->bounds();
  // Tolerances are fractions of the measured size, so the test does not depend on the font's exact
  // metrics.
  EXPECT_NEAR(mid.center.x, 3, mid.size().x * 0.05);
  EXPECT_NEAR(mid.center.y, 2, mid.size().y * 0.2);
  EXPECT_GT(mid.size().x, mid.size().y);
  EXPECT_NEAR(mid.size().z, 0, 1e-5);

  t->anchor = TextAnchor::UpperLeft;
  const Bounds ul = t->bounds();
  // An upper left anchor makes the text start at x = 3 and hang below y = 2. The gap allowed at
  // the top leaves room for letters that do not fill the line's height.
  EXPECT_NEAR(ul.min().x, 3, ul.size().x * 0.05);
  EXPECT_LE(ul.max().y, 2 + 1e-4);
  EXPECT_GT(ul.max().y, 2 - ul.size().y * 0.5);

  t->characterSize = 2;
  EXPECT_NEAR(t->bounds().size().x, ul.size().x * 2, ul.size().x * 0.02);

  // The bounds above were measured with no renderer on the object; adding one matters for
  // visibility.
  auto* r = go->AddComponent<MeshRenderer>();
  EXPECT_TRUE(t->Visible());
  r->SetEnabled(false);
  EXPECT_FALSE(t->Visible()) << "a disabled renderer hides the text";
}

TEST_F(Components, QualityLevelsAndTheSettingsStore) {
  QualitySettings::ResetDefaults();
  EXPECT_FALSE(QualitySettings::ApplyLevel("ultra")) << "an unknown level changes nothing";
  EXPECT_TRUE(QualitySettings::Current().shadows);
  ASSERT_TRUE(QualitySettings::ApplyLevel("low"));
  EXPECT_FALSE(QualitySettings::Current().shadows);
  EXPECT_LT(QualitySettings::Current().renderScale, 1);
  EXPECT_FALSE(QualitySettings::Current().normalMaps);
  QualitySettings::Current().fieldOfView = 75;
  KeyValueStore store;
  QualitySettings::Save(store);
  // Going back to the defaults between saving and loading means the values checked next can come
  // from the store alone.
  QualitySettings::ResetDefaults();
  QualitySettings::Load(store);
  EXPECT_FALSE(QualitySettings::Current().shadows);
  EXPECT_FLOAT_EQ(QualitySettings::Current().fieldOfView, 75);
  // Stored nonsense is held to sane values.
  store.SetFloat("quality.renderScale", 40);
  // Loading limits each value by itself: a scale of 40 comes down to 1 and a size of -3 goes up to
  // 256.
  store.SetInt("quality.shadowSize", -3);
  QualitySettings::Load(store);
  EXPECT_FLOAT_EQ(QualitySettings::Current().renderScale, 1);
  EXPECT_EQ(QualitySettings::Current().shadowSize, 256);
  // The player's camera takes the setting's field of view, others keep their own.
  Camera* player = MakeCamera("Player", "MainCamera");
  Camera* other = MakeCamera("Other", "Untagged");
  // The setting is still 75, because the store kept it through the second load. It applies to the
  // camera tagged MainCamera and leaves the other's own angle in force.
  EXPECT_FLOAT_EQ(player->drawnFieldOfView(), 75);
  EXPECT_FLOAT_EQ(other->drawnFieldOfView(), other->fieldOfView);
  QualitySettings::ResetDefaults();
}

}  // namespace
