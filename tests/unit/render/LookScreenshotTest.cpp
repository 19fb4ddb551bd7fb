// The look at 1280 x 720 with the GL renderer under Mesa's software rasteriser: shadows, normal maps, the
// tone curve, and what a frame costs (draw calls, programs, rebuilt texts and particles).
#include <cmath>
#include <functional>
#include <set>

#include "RenderTestSupport.h"
#include "XvfbSupport.h"
#include "tests/support/Boxes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Files.h"
#include "engine/platform/Image.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace {

// The window's size is also the screenshot's: Lum flips rows with kH, and the fog and lamp tests
// index pixels with kW, so a picture of another size would be read at the wrong places.
constexpr int kW = 1280, kH = 720;

// Each test builds its scene from Box, Grey and MakeLight, takes pictures with Shoot and measures
// them with Lum at points given in world space. A test must return on delegated_ before it uses
// camera_, which stays null when SetUp leaves early.
class Look : public rendertest::GLWindowTest {
 protected:
  void SetUp() override {
    // Pixels where the projection puts them.
    if (!OpenWindow(kW, kH, [] { QualitySettings::Current().renderScale = 1; })) return;
    // The dim ambient keeps surfaces in shadow just above the black background, while leaving
    // enough contrast for the ratios the tests compare.
    RenderSettings::Current().ambientLight = Color(0.05f, 0.05f, 0.05f, 1);
    GameObject* cam = GameObject::Create("Camera");
    cam->SetTag("MainCamera");
    camera_ = cam->AddComponent<Camera>();
    camera_->clearFlags = CameraClearFlags::SolidColor;
    camera_->backgroundColor = Color(0, 0, 0, 1);
  }
  static GameObject* Box(const char* name, Vector3 pos, Vector3 scale, std::shared_ptr<Material> m) {
    return testbox::Drawn(name, pos, scale, std::move(m));
  }
  static std::shared_ptr<Material> Grey(float v) {
    auto m = std::make_shared<Material>();
    m->SetColor(Color(v, v, v, 1));
    return m;
  }
  // Aims the light from pos towards target. For a directional light only the direction counts, so
  // those calls pass the origin as pos and the direction itself as target. Range and spot angle
  // are set for all types; callers that need a shorter range change it on the returned light.
  Light* MakeLight(LightType type, Vector3 pos, Vector3 target, float intensity) {
    GameObject* go = GameObject::Create("Light");
    go->transform()->SetPosition(pos);
    go->transform()->LookAt(target);
    Light* l = go->AddComponent<Light>();
    l->type = type;
    l->intensity = intensity;
    l->range = 20;
    l->spotAngle = 90;
    return l;
  }

  // Runs one frame first, so changes made just before the call show in the picture, then writes a
  // PNG and decodes it again. Tests read LastFrameStats right after it for the counts of that
  // frame.
  Image Shoot(const char* name) {
    Engine::RunFrame(1 / 60.f);
    const std::string path = (dataDir_ / name).string();
    EXPECT_TRUE(Render::Screenshot(path));
    // The variable names a directory to keep copies in; it must exist, since this form of
    // copy_file throws on failure. A picture name used again overwrites the earlier copy.
    if (const char* keep = std::getenv("TARNEL_KEEP_SCREENSHOTS"))
      std::filesystem::copy_file(path, std::filesystem::path(keep) / name,
                                 std::filesystem::copy_options::overwrite_existing);
    auto bytes = Files::ReadFile(path);
    return DecodeImage(bytes ? *bytes : std::string());
  }
  // Brightness 0..1 of the pixel a world point lands on.
  float Lum(const Image& img, const Vector3& world) const {
    // Screen y counts up from the bottom while image rows count down from the top, so y = 0
    // becomes row 719. The point has to be in the camera's view.
    const Vector3 s = camera_->WorldToScreenPoint(world);
    return Lum(img, static_cast<int>(s.x), kH - 1 - static_cast<int>(s.y));
  }
  // The weights are those of Rec. 709 and add up to 1, so white gives 1. They are applied to the
  // stored bytes, so the tests' limits are about brightness as shown, after the tone curve. Alpha
  // is ignored.
  static float Lum(const Image& img, int x, int y) {
    const uint8_t* p = &img.pixels[static_cast<size_t>((y * img.width + x) * 4)];
    return (0.2126f * p[0] + 0.7152f * p[1] + 0.0722f * p[2]) / 255.f;
  }

  Camera* camera_ = nullptr;
};

TEST_F(Look, ABoxInASpotLightCastsASoftShadow) {
  if (delegated_) return;
  Box("Floor", {0, -0.5f, 0}, {20, 1, 20}, Grey(0.7f));
  Box("Box", {0, 0.5f, 0}, {1, 1, 1}, Grey(0.7f));
  Light* spot = MakeLight(LightType::Spot, {-3, 2.5f, 0}, {1.5f, 0, 0}, 2);
  spot->shadows = true;
  QualitySettings::Current().softShadows = true;
  camera_->transform()->SetPosition({1, 7, -6});
  camera_->transform()->LookAt({1, 0, 0});

  const Image lit = Shoot("shadow.png");
  ASSERT_EQ(lit.width, kW);
  // The light grazing the box's top far edge (0.5, 1) drops 1.5 over 3.5 units and meets the floor
  // at x = 2.83, so x = 1.6 is in shadow at z = 0. Both points are about as far from the lamp, 5.2
  // and 5.5 units, so without a shadow they should be nearly equally bright.
  const Vector3 shade(1.6f, 0, 0), beside(1.6f, 0, 1.6f);
  EXPECT_LT(Lum(lit, shade), Lum(lit, beside) * 0.4f) << "dark behind the box, lit beside its shadow";
  EXPECT_EQ(Render::LastFrameStats().shadowMaps, 1);
  // The edge fades over a few pixels instead of stepping from lit to dark.
  std::set<int> levels;
  // The samples cross the shadow's side edge. A ray to x = 1.6 is level with the box's top after
  // 0.6 of its way, so the box's side at z = 0.5 casts its edge at 0.5 / 0.6 = 0.83.
  for (float z = 0.2f; z <= 1.2f; z += 0.005f) levels.insert(static_cast<int>(Lum(lit, {1.6f, 0, z}) * 255));
  EXPECT_GT(levels.size(), 4u) << "a soft edge has shades between lit and dark";

  spot->shadows = false;
  const Image open = Shoot("noshadow.png");
  EXPECT_GT(Lum(open, shade), Lum(open, beside) * 0.7f) << "without shadows the same spot is lit";
  EXPECT_EQ(Render::LastFrameStats().shadowMaps, 0);
  // The light asks for shadows again, so only the quality setting can be what removes them in the
  // next picture.
  spot->shadows = true;
  QualitySettings::Current().shadows = false;
  const Image off = Shoot("shadowsoff.png");
  EXPECT_GT(Lum(off, shade), Lum(off, beside) * 0.7f) << "the quality switch turns them off";
}

// Tells two counters apart: shadowMaps is the number of maps in use and stays 1, while
// shadowTilesDrawn counts those rendered in this frame and drops to 0 when the kept one still
// holds.
TEST_F(Look, AShadowMapIsDrawnAgainOnlyWhenSomethingInItMoves) {
  if (delegated_) return;
  Box("Floor", {0, -0.5f, 0}, {20, 1, 20}, Grey(0.7f));
  GameObject* box = Box("Box", {0, 0.5f, 0}, {1, 1, 1}, Grey(0.7f));
  Light* spot = MakeLight(LightType::Spot, {-3, 2.5f, 0}, {1.5f, 0, 0}, 2);
  spot->shadows = true;
  camera_->transform()->SetPosition({1, 7, -6});
  camera_->transform()->LookAt({1, 0, 0});
  const Vector3 shade(1.6f, 0, 0), beside(1.6f, 0, 1.6f);

  // The steps run in order on one scene, each starting from what the last one left, so a still
  // frame after a move proves that the redraw happened once. Moving the camera costs nothing
  // because a spot light's map depends on the light and the casters alone.
  struct Step {
    const char* what;
    std::function<void()> change;
    int drawn;
  } steps[] = {
      {"the first frame", [] {}, 1},
      {"nothing moved", [] {}, 0},
      {"the caster moved", [&] { box->transform()->SetPosition({0, 0.5f, 4}); }, 1},
      {"it stands still again", [] {}, 0},
      {"the light turned", [&] { spot->transform()->LookAt({1.5f, 0, 1}); }, 1},
      {"the camera moved", [&] { camera_->transform()->SetPosition({1, 7, -5}); }, 0},
  };
  for (const Step& s : steps) {
    s.change();
    Engine::RunFrame(1 / 60.f);
    EXPECT_EQ(Render::LastFrameStats().shadowTilesDrawn, s.drawn) << s.what;
    EXPECT_EQ(Render::LastFrameStats().shadowMaps, 1) << s.what;
  }
  // Turning the light back makes this frame draw the map again; Shoot then runs another with
  // nothing moved, so the picture comes from the kept map. The box now stands at z = 4 and its
  // shadow falls near z = 5.3, clear of both points.
  spot->transform()->LookAt({1.5f, 0, 0});
  Engine::RunFrame(1 / 60.f);
  const Image moved = Shoot("shadowmoved.png");
  EXPECT_GT(Lum(moved, shade), Lum(moved, beside) * 0.7f) << "the kept map shows the box where it is now";
}

// The time of day turns the sun a little every frame: its map is drawn again once the turn since the
// last drawing adds up to something a shadow would show.
TEST_F(Look, ASlowlyTurningSunRedrawsItsMapOnlyInVisibleSteps) {
  if (delegated_) return;
  Box("Floor", {0, -0.5f, 0}, {20, 1, 20}, Grey(0.7f));
  Box("Box", {0, 1, 0}, {1, 2, 1}, Grey(0.7f));
  Light* sun = MakeLight(LightType::Directional, {0, 0, 0}, {0, -1, 1}, 1);
  sun->shadows = true;
  camera_->transform()->SetPosition({6, 7, 1});
  camera_->transform()->LookAt({0, 0, 1});
  // Pitch alone turns the sun in the plane of y and z, so the shadow runs straight along +z. It
  // replaces the direction given to MakeLight before the first frame is drawn.
  auto turnTo = [&](float degrees) { sun->transform()->SetEulerAngles({degrees, 0, 0}); };
  // The turn is measured from the last drawing, not from the last frame: 50.05 and 50.1 are within
  // 0.1 degrees of 50 and keep the map, 50.2 is 0.2 away and redraws it, and 50.25 is then only
  // 0.05 from the new drawing. Comparing neighbouring frames would let a slow sun drift on with a
  // stale shadow.
  struct Step {
    float degrees;
    int drawn;
  } steps[] = {{50, 1}, {50.05f, 0}, {50.1f, 0}, {50.2f, 1}, {50.25f, 0}, {55, 1}, {55, 0}};
  for (const Step& s : steps) {
    turnTo(s.degrees);
    Engine::RunFrame(1 / 60.f);
    EXPECT_EQ(Render::LastFrameStats().shadowTilesDrawn, s.drawn) << s.degrees;
  }
  const Image img = Shoot("sunturned.png");
  // At 55 degrees down the 2 m box casts its shadow 1.4 m beyond its far face.
  EXPECT_LT(Lum(img, Vector3(0, 0, 1.6f)), Lum(img, Vector3(0, 0, 2.3f)) * 0.6f) << "the map follows the sun";
}

// A floor lit by a dim sun without shadows (which comes first among the lights) and a spot light with
// them: the spot's shadow is still there, lit by the sun alone.
TEST_F(Look, AShadowKeepsItsPlaceBesideALightWithout) {
  if (delegated_) return;
  Box("Floor", {0, -0.5f, 0}, {20, 1, 20}, Grey(0.7f));
  Box("Box", {0, 0.5f, 0}, {1, 1, 1}, Grey(0.7f));
  MakeLight(LightType::Directional, {0, 0, 0}, {0.2f, -1, 0.1f}, 0.3f)->shadows = false;
  MakeLight(LightType::Spot, {-3, 2.5f, 0}, {1.5f, 0, 0}, 2)->shadows = true;
  camera_->transform()->SetPosition({1, 7, -6});
  camera_->transform()->LookAt({1, 0, 0});
  const Image img = Shoot("twolights.png");
  // The sun brightens both points alike, which lowers the contrast, so the limit below is 0.6
  // where the tests with a lone spot light use 0.4.
  const float shade = Lum(img, Vector3(1.6f, 0, 0)), beside = Lum(img, Vector3(1.6f, 0, 1.6f));
  EXPECT_LT(shade, beside * 0.6f) << "the spot's shadow";
  EXPECT_GT(shade, 0.05f) << "the sun still lights it";
}

// A caster that keeps moving is drawn every frame over a kept picture of the still ones; once it has
// stood still a while it joins them.
TEST_F(Look, AMovingCasterIsDrawnOverAKeptPictureOfTheStillOnes) {
  if (delegated_) return;
  Box("Floor", {0, -0.5f, 0}, {20, 1, 20}, Grey(0.7f));
  Box("Still", {0, 0.5f, 0}, {1, 1, 1}, Grey(0.7f));
  GameObject* mover = Box("Mover", {0, 0.5f, 2.5f}, {1, 1, 1}, Grey(0.7f));
  Light* spot = MakeLight(LightType::Spot, {-3, 2.5f, 0}, {1.5f, 0, 0}, 2);
  spot->shadows = true;
  camera_->transform()->SetPosition({1, 9, -7});
  camera_->transform()->LookAt({1, 0, 0});
  Engine::RunFrame(1 / 60.f);
  // The light passes the boxes' far top edge and lands about 1.3 times as far out across the floor.
  const Vector3 stillShade(1.6f, 0, 0);
  // The mover starts at z = 2.5, so beginning with -2.5 makes every pass a real move, and each
  // must cost exactly one drawn tile.
  for (float z : {-2.5f, 2.5f, -2.5f}) {
    mover->transform()->SetPosition({0, 0.5f, z});
    const Image img = Shoot("moving.png");
    EXPECT_EQ(Render::LastFrameStats().shadowTilesDrawn, 1) << z;
    // The floor at x = 1.6 is 4.6 units from the lamp along x and the boxes' far face 3.5, hence
    // 4.6 / 3.5 = 1.31. With the mover at 2.5 its shadow is at z = 3.28, and the mirrored point at
    // -3.28 is lit and serves as the reference.
    const float lit = Lum(img, Vector3(1.6f, 0, -1.31f * z));
    EXPECT_LT(Lum(img, stillShade), lit * 0.4f) << "the still box's shadow stays, mover at " << z;
    EXPECT_LT(Lum(img, Vector3(1.6f, 0, 1.31f * z)), lit * 0.4f) << "the mover's shadow follows it to " << z;
  }
  // The tiles are summed over all 40 frames because the test fixes how often the map is redrawn,
  // not the frame in which the mover counts as still.
  int drawn = 0;
  for (int i = 0; i < 40; ++i) {
    Engine::RunFrame(1 / 60.f);
    drawn += Render::LastFrameStats().shadowTilesDrawn;
  }
  EXPECT_EQ(drawn, 1) << "standing, it is drawn once more: when it joins the still casters";
}

TEST_F(Look, SurfacesPastTheFogsEndAreDrawnInTheFogsColour) {
  if (delegated_) return;
  MakeLight(LightType::Directional, {0, 0, 0}, {0.3f, -1, 0.5f}, 1.5f);
  GameObject* lost = Box("Lost", {3, 0, 40}, {6, 6, 1}, Grey(0.9f));
  Box("Near", {-2, 0, 6}, {2, 2, 1}, Grey(0.9f));
  camera_->transform()->SetPosition({0, 0, 0});
  camera_->transform()->LookAt({0, 0, 1});
  RenderSettings::Current().fog = true;
  RenderSettings::Current().fogColor = Color(0.6f, 0.5f, 0.4f, 1);
  RenderSettings::Current().fogStartDistance = 2;
  RenderSettings::Current().fogEndDistance = 30;
  // Linear fog works from the start and end distances and needs no density. By the usual
  // exp(-density x distance), 0.5 leaves about e^-20 of the far wall's own colour at 40 units,
  // less than one step of 255, but still some 5% of the near box's at 6.
  struct Case {
    FogMode mode;
    float density;
  } cases[] = {{FogMode::Linear, 0}, {FogMode::Exponential, 0.5f}, {FogMode::ExponentialSquared, 0.3f}};
  // Reads the pixel at the far wall's centre, which the near box does not cover. The fog's colour
  // has to reach the screen as it was set, as 153, 127.5 and 102, with 3 steps allowed for
  // rounding.
  auto fogColoured = [&](const Image& img, int mode) {
    const Vector3 s = camera_->WorldToScreenPoint(lost->transform()->position());
    const uint8_t* p =
        &img.pixels[static_cast<size_t>(((kH - 1 - static_cast<int>(s.y)) * kW + static_cast<int>(s.x)) * 4)];
    const float want[3] = {0.6f, 0.5f, 0.4f};
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(p[k], want[k] * 255, 3) << "channel " << k << ", mode " << mode;
  };
  for (const Case& c : cases) {
    RenderSettings::Current().fogMode = c.mode;
    RenderSettings::Current().fogDensity = c.density;
    // Set back to black for each mode, since the second half of the last pass left the fog's
    // colour here and the wall would be skipped in the first picture too.
    camera_->backgroundColor = Color(0, 0, 0, 1);
    fogColoured(Shoot("fogged.png"), static_cast<int>(c.mode));
    // A copy, so that these counts are still there to compare after the next picture.
    const auto drawn = Render::LastFrameStats();
    EXPECT_EQ(drawn.fogged, 1) << "only the far wall is past the end, mode " << static_cast<int>(c.mode);
    // Cleared to the fog's colour, the far wall looks the same without being drawn.
    camera_->backgroundColor = Color(0.6f, 0.5f, 0.4f, 1);
    fogColoured(Shoot("fogged_background.png"), static_cast<int>(c.mode));
    // The wall still counts as fogged when its draw call is saved, so fogged means past the fog's
    // end, not drawn.
    EXPECT_EQ(Render::LastFrameStats().fogged, 1);
    EXPECT_EQ(Render::LastFrameStats().drawCalls, drawn.drawCalls - 1) << static_cast<int>(c.mode);
  }
  RenderSettings::Current().fog = false;
  Engine::RunFrame(1 / 60.f);
  EXPECT_EQ(Render::LastFrameStats().fogged, 0) << "without fog everything is shaded";
}

TEST_F(Look, AnObjectWithTooManyLightsKeepsTheStrongestOnIt) {
  if (delegated_) return;
  Box("Wall", {0, 1.5f, 0.5f}, {12, 4, 0.2f}, Grey(0.8f));
  camera_->transform()->SetPosition({0, 1.5f, -6});
  camera_->transform()->LookAt({0, 1.5f, 0});
  // The weak lamp reaches nearer the camera, so it comes first in the view's list of lights.
  Light* weak = MakeLight(LightType::Point, {-4, 1.5f, -0.6f}, {-4, 1.5f, 1}, 0.6f);
  weak->range = 6;
  Light* strong = MakeLight(LightType::Point, {4, 1.5f, -0.6f}, {4, 1.5f, 1}, 3);
  strong->range = 3;
  const Vector3 weakSpot(-4, 1.5f, 0.4f), strongSpot(4, 1.5f, 0.4f);
  // One wall spans both lamps, so they compete for the same object's single place. Keeping the
  // first in the list would pick the weak one.
  QualitySettings::Current().lightsPerObject = 1;
  const Image one = Shoot("onelight.png");
  QualitySettings::Current().lightsPerObject = 2;
  const Image two = Shoot("twolights.png");
  EXPECT_GT(Lum(one, strongSpot), 0.5f) << "the one light kept is the strong one";
  EXPECT_LT(Lum(one, weakSpot), 0.1f) << "the weak one is dropped";
  EXPECT_GT(Lum(two, weakSpot), Lum(one, weakSpot) + 0.1f) << "with room for two both light the wall";
}

TEST_F(Look, ANormalMappedWallVariesInBrightnessAcrossItsFace) {
  if (delegated_) return;
  // Ridges running up the wall: normals leaning left and right in turn.
  const int n = 64;
  std::vector<uint8_t> px(static_cast<size_t>(n * n * 4));
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      // Four waves over 64 texels make ridges 16 texels wide. The factor 0.7 keeps the root below
      // real and z well above zero. At x = 4 the sine is 1, so s = 0.7 and z = 0.71, stored as 216
      // and 218 once -1..1 is mapped to 0..255; 128 stands for a y of about 0.
      const float s = std::sin(static_cast<float>(x) / n * 6.2831853f * 4) * 0.7f;
      uint8_t* p = &px[static_cast<size_t>((y * n + x) * 4)];
      p[0] = static_cast<uint8_t>((s * 0.5f + 0.5f) * 255);
      p[1] = 128;
      p[2] = static_cast<uint8_t>((std::sqrt(1 - s * s) * 0.5f + 0.5f) * 255);
      p[3] = 255;
    }
  auto bumpy = Grey(0.6f);
  bumpy->SetTexture("_NormalMap", Texture::FromPixels(n, n, px));
  GameObject* wall = Box("Wall", {0, 1.5f, 0}, {4, 3, 0.2f}, Grey(0.6f));
  // The sideways part of the direction makes normals leaning left and right catch different
  // amounts of light.
  MakeLight(LightType::Directional, {0, 0, 0}, {0.3f, -0.2f, 1}, 1.5f);
  camera_->transform()->SetPosition({0, 1.5f, -4});
  camera_->transform()->LookAt({0, 1.5f, 0});

  // Difference between the brightest and darkest sample on a level line across the wall's front
  // face, at right angles to the ridges and short of the wall's ends.
  auto spread = [&](const Image& img) {
    float lo = 1, hi = 0;
    for (float x = -1.5f; x <= 1.5f; x += 0.02f) {
      const float l = Lum(img, {x, 1.5f, -0.1f});
      lo = std::min(lo, l);
      hi = std::max(hi, l);
    }
    return hi - lo;
  };
  const float flat = spread(Shoot("flatwall.png"));
  // Same wall, light and grey; only the normal map is new, so any added spread comes from it.
  wall->GetComponent<MeshRenderer>()->SetSharedMaterial(bumpy);
  const float ridged = spread(Shoot("normalwall.png"));
  EXPECT_LT(flat, 0.05f) << "a flat wall in a directional light is even";
  EXPECT_GT(ridged, 0.1f) << "the ridges catch the light and turn from it";
}

TEST_F(Look, ABrightLampDoesNotClipTheFrame) {
  if (delegated_) return;
  Box("Wall", {0, 1.5f, 0.5f}, {8, 6, 0.2f}, Grey(0.8f));
  Light* lamp = MakeLight(LightType::Point, {0, 1.5f, -0.4f}, {0, 1.5f, 1}, 3);
  lamp->range = 6;
  camera_->transform()->SetPosition({0, 1.5f, -4});
  camera_->transform()->LookAt({0, 1.5f, 0});
  const Image img = Shoot("brightlamp.png");
  int white = 0, wall = 0;
  std::set<int> levels;
  // Every second pixel both ways is enough for a share. Pure black is taken as background and left
  // out, and the ambient light keeps the wall itself from being that dark.
  for (int y = 0; y < kH; y += 2)
    for (int x = 0; x < kW; x += 2) {
      const uint8_t* p = &img.pixels[static_cast<size_t>((y * kW + x) * 4)];
      if (p[0] + p[1] + p[2] == 0) continue;
      ++wall;
      white += p[0] == 255 && p[1] == 255 && p[2] == 255;
      // The wall is grey, so the red channel alone can stand for its shade.
      levels.insert(p[0]);
    }
  ASSERT_GT(wall, 1000);
  EXPECT_GT(Lum(img, {0, 1.5f, 0.4f}), 0.85f) << "the hot spot is bright";
  EXPECT_LT(white, wall / 50) << "the shoulder keeps all but the hot spot from white";
  EXPECT_GT(levels.size(), 60u) << "the light rolls off in many shades";
}

TEST_F(Look, AFrameBuildsNothingItDidNotNeed) {
  if (delegated_) return;
  auto crate = Grey(0.5f);
  // Five crates to a row and four rows: i = 7 lands at x = 0, z = 2. They must share one material
  // for the single draw call expected below.
  for (int i = 0; i < 20; ++i)
    Box("Crate", {static_cast<float>(i % 5) * 2 - 4, 0.5f, static_cast<float>(i / 5) * 2}, {1, 1, 1}, crate);
  MakeLight(LightType::Directional, {0, 0, 0}, {0.3f, -1, 0.5f}, 1);
  auto* sign = GameObject::Create("Sign")->AddComponent<TextMesh>();
  sign->text = "Exit";
  auto* smoke = GameObject::Create("Smoke")->AddComponent<ParticleSystem>();
  // Paused with ten particles alive, the system has something to draw but nothing that changes,
  // which is what lets the second frame reuse its quads.
  smoke->Emit(10);
  smoke->Pause();
  camera_->transform()->SetPosition({0, 6, -8});
  camera_->transform()->LookAt({0, 0, 3});

  Engine::RunFrame(1 / 60.f);
  const render_backend::FrameStats first = Render::LastFrameStats();
  EXPECT_GT(first.programsBuilt, 10) << "every variant at start-up";
  EXPECT_EQ(first.textBuilds, 1);
  EXPECT_EQ(first.particleBuilds, 1);
  // Twenty crates, the sign and the smoke make 22.
  EXPECT_GE(first.instances, 22);
  EXPECT_LE(first.drawCalls - first.depthDraws, 3)
      << "twenty crates sharing mesh and material are one call, plus text and smoke";
  EXPECT_EQ(first.depthDraws, 1) << "the crates' depth first, in one call";
  Engine::RunFrame(1 / 60.f);
  const render_backend::FrameStats second = Render::LastFrameStats();
  // programsBuilt is a running total, so equal values mean no new program; the text and particle
  // counts start afresh each frame and are compared with 0.
  EXPECT_EQ(second.programsBuilt, first.programsBuilt) << "nothing compiled mid-frame";
  EXPECT_EQ(second.textBuilds, 0);
  EXPECT_EQ(second.particleBuilds, 0) << "a paused system keeps its quads";
  sign->text = "Exit 2";
  smoke->Play();
  Engine::RunFrame(1 / 60.f);
  EXPECT_EQ(Render::LastFrameStats().textBuilds, 1);
  EXPECT_EQ(Render::LastFrameStats().particleBuilds, 1);
}

}  // namespace
