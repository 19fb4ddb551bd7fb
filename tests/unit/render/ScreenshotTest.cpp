// Draws small scenes with the GL renderer (Mesa's software rasteriser under Xvfb) and checks the
// pictures the way a person would look at them. Without a display the test runs itself again under
// xvfb-run, and skips when no X server can start.
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "RenderTestSupport.h"
#include "XvfbSupport.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Files.h"
#include "engine/platform/Image.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PostProcessing.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TextMesh.h"

using namespace engine;

namespace {

constexpr int kW = 320, kH = 240;
const Color kFog(0.85f, 0.35f, 0.75f, 1);

// The interface of the test: a blue box top left with a half-clear red one over its left end, a white
// word on black bottom right.
class Overlay : public Component {
  TARNEL_COMPONENT(Overlay, Component)
 public:
  void OnGUI() override {
    Canvas::DrawRect(Rect(10, 10, 60, 30), Color(0, 0, 1, 1));
    Canvas::DrawRect(Rect(10, 10, 20, 30), Color(1, 0, 0, 0.5f));
    Canvas::DrawRect(Rect(110, 190, 200, 40), Color(0, 0, 0, 1));
    Canvas::DrawText(Rect(110, 190, 200, 40), "Привет", 24, Color(1, 1, 1, 1), TextAnchor::MiddleCenter,
                     false);
  }
};
void Overlay::Reflect(TypeBuilder<Overlay>&) {}
TARNEL_IMPLEMENT(Overlay, "ScreenshotTestOverlay")

struct Pixel {
  float r, g, b;
};

class GLScreenshot : public rendertest::GLWindowTest {
 protected:
  void SetUp() override {
    if (OpenWindow(kW, kH)) BuildScene();
  }

  void BuildScene() {
    RenderSettings::Current().fog = true;
    RenderSettings::Current().fogMode = FogMode::Linear;
    RenderSettings::Current().fogColor = kFog;
    RenderSettings::Current().fogStartDistance = 4;
    RenderSettings::Current().fogEndDistance = 30;
    RenderSettings::Current().ambientLight = Color(0.3f, 0.3f, 0.3f, 1);
    auto sky = std::make_shared<Material>("Sky");
    sky->SetColor("_SkyTint", Color(0.2f, 0.4f, 0.9f, 1));
    sky->SetInt("SkyMode", 0);
    sky->SetFloat("_Exposure", 1);
    RenderSettings::Current().skybox = sky;

    GameObject* cam = GameObject::Create("Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition({0, 1.5f, -8});
    camera_ = cam->AddComponent<Camera>();
    camera_->farClipPlane = 500;

    auto grey = std::make_shared<Material>();
    grey->SetColor(Color(0.6f, 0.6f, 0.6f, 1));
    GameObject* floor = GameObject::Create("Floor");
    floor->transform()->SetLocalScale({60, 1, 60});
    floor->AddComponent<MeshFilter>()->mesh = Assets::Load<Mesh>("plane");
    floor->AddComponent<MeshRenderer>()->SetSharedMaterial(grey);

    auto red = std::make_shared<Material>();
    red->SetColor(Color(1, 0.1f, 0.1f, 1));
    GameObject* box = GameObject::Create("Box");
    box->transform()->SetPosition({0, 0.5f, 0});
    box->transform()->SetEulerAngles({0, 30, 0});
    box->AddComponent<MeshFilter>()->mesh = Assets::Load<Mesh>("cube");
    box->AddComponent<MeshRenderer>()->SetSharedMaterial(red);

    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetEulerAngles({50, 30, 0});
    Light* light = sun->AddComponent<Light>();
    light->type = LightType::Directional;

    GameObject* sign = GameObject::Create("Sign");
    sign->transform()->SetPosition({0, 3, -2});
    text_ = sign->AddComponent<TextMesh>();
    text_->text = "TARNEL";
    text_->anchor = TextAnchor::MiddleCenter;
    text_->characterSize = 0.5f;
    text_->color = Color(0, 1, 0, 1);

    GameObject::Create("Interface")->AddComponent<Overlay>();
  }

  // One frame, then its screenshot read back from the PNG file.
  Image Shoot(const char* name) {
    Engine::RunFrame(1 / 60.f);
    const std::string path = (dataDir_ / name).string();
    EXPECT_TRUE(Render::Screenshot(path));
    if (const char* keep = std::getenv("TARNEL_KEEP_SCREENSHOTS"))  // to look at them by eye
      std::filesystem::copy_file(path, std::filesystem::path(keep) / name,
                                 std::filesystem::copy_options::overwrite_existing);
    auto bytes = Files::ReadFile(path);
    EXPECT_TRUE(bytes.has_value());
    Image img = DecodeImage(bytes ? *bytes : std::string());
    EXPECT_EQ(img.width, kW);
    EXPECT_EQ(img.height, kH);
    return img;
  }

  // Pixel at x, y from the top left.
  static Pixel At(const Image& img, int x, int y) {
    const uint8_t* p = &img.pixels[static_cast<size_t>((y * img.width + x) * 4)];
    return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f};
  }
  static bool Near(const Pixel& p, const Color& c, float tol) {
    return std::abs(p.r - c.r) <= tol && std::abs(p.g - c.g) <= tol && std::abs(p.b - c.b) <= tol;
  }
  static bool Green(const Pixel& p) { return p.g > 0.55f && p.r < 0.45f && p.b < 0.45f; }

  // Screen rectangle (top-left origin) around a world box.
  Rect OnScreen(const Bounds& b) const {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (int i = 0; i < 8; ++i) {
      const Vector3 c(i & 1 ? b.max().x : b.min().x, i & 2 ? b.max().y : b.min().y,
                      i & 4 ? b.max().z : b.min().z);
      const Vector3 s = camera_->WorldToScreenPoint(c);
      x0 = std::min(x0, s.x);
      x1 = std::max(x1, s.x);
      y0 = std::min(y0, kH - s.y);
      y1 = std::max(y1, kH - s.y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
  }

  Camera* camera_ = nullptr;
  TextMesh* text_ = nullptr;
};

TEST_F(GLScreenshot, SceneShowsFogSkyBoxTextAndInterface) {
  if (delegated_) return;
  const Image img = Shoot("scene.png");
  ASSERT_TRUE(img.Valid());

  // Not blank: many different colours.
  std::set<uint32_t> colours;
  for (size_t i = 0; i < img.pixels.size(); i += 4)
    colours.insert(img.pixels[i] << 16 | img.pixels[i + 1] << 8 | img.pixels[i + 2]);
  EXPECT_GT(colours.size(), 50u);

  // Just below the horizon the floor is hundreds of units away: fog colour, on both sides.
  for (int x : {20, kW - 20}) {
    const Pixel p = At(img, x, kH / 2 + 3);
    EXPECT_TRUE(Near(p, kFog, 0.03f)) << x << ": " << p.r << " " << p.g << " " << p.b;
  }
  // Above it the sky, which fog does not touch.
  const Pixel sky = At(img, kW - 20, 30);
  EXPECT_FALSE(Near(sky, kFog, 0.15f)) << sky.r << " " << sky.g << " " << sky.b;
  EXPECT_GT(sky.b, sky.r) << "the blue tint";
  // The near floor is lit grey, barely fogged.
  const Pixel near = At(img, kW / 2, kH - 3);
  EXPECT_NEAR(near.r, near.g, 0.05f);
  EXPECT_FALSE(Near(near, kFog, 0.1f));

  // The red box where the camera projects its centre.
  const Vector3 s = camera_->WorldToScreenPoint({0, 0.5f, 0});
  const Pixel box = At(img, static_cast<int>(s.x), kH - static_cast<int>(s.y));
  EXPECT_GT(box.r, box.g + 0.25f);
  EXPECT_GT(box.r, box.b + 0.25f);

  // The green text inside the rectangle its bounds project to, and nowhere else.
  const Rect r = OnScreen(text_->bounds());
  ASSERT_GT(r.width, 20);
  int inside = 0, outside = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      if (!Green(At(img, x, y))) continue;
      const bool in = x >= r.x - 2 && x <= r.x + r.width + 2 && y >= r.y - 2 && y <= r.y + r.height + 2;
      (in ? inside : outside)++;
    }
  EXPECT_GT(inside, 40);
  EXPECT_LT(inside, r.width * r.height * 0.8f) << "letters, not a filled box";
  EXPECT_EQ(outside, 0);

  // The interface on top: the blue box, half covered by the red one, and the white word.
  EXPECT_TRUE(Near(At(img, 40, 25), Color(0, 0, 1, 1), 0.02f));
  EXPECT_TRUE(Near(At(img, 20, 25), Color(0.5f, 0, 0.5f, 1), 0.02f));
  int white = 0;
  for (int y = 190; y < 230; ++y)
    for (int x = 110; x < 310; ++x) white += Near(At(img, x, y), Color(1, 1, 1, 1), 0.15f);
  EXPECT_GT(white, 30);
  EXPECT_TRUE(Near(At(img, 112, 192), Color(0, 0, 0, 1), 0.02f)) << "text stays inside its box";
}

TEST_F(GLScreenshot, PostProcessingSwitchesOnAndOffAndParticlesShow) {
  if (delegated_) return;
  const Image plain = Shoot("plain.png");
  auto* pp = camera_->gameObject()->AddComponent<PostProcessing>();
  pp->vignette = 1;
  pp->contrast = 1;
  pp->saturation = 1;
  const Image graded = Shoot("graded.png");
  // Darker corners, an untouched middle.
  const Pixel c0 = At(plain, kW - 3, kH - 3), c1 = At(graded, kW - 3, kH - 3);
  EXPECT_LT(c1.r + c1.g + c1.b, (c0.r + c0.g + c0.b) * 0.5f);
  const Pixel m0 = At(plain, kW / 2 + 40, kH / 2 + 3), m1 = At(graded, kW / 2 + 40, kH / 2 + 3);
  EXPECT_TRUE(Near(m1, Color(m0.r, m0.g, m0.b, 1), 0.03f));
  // The interface is drawn after the grade.
  EXPECT_TRUE(Near(At(graded, 40, 25), Color(0, 0, 1, 1), 0.02f));

  pp->SetEnabled(false);
  const Image off = Shoot("off.png");
  EXPECT_EQ(off.pixels, plain.pixels) << "switched off, the picture is as before";

  // A cloud of yellow particles in front of the camera.
  GameObject* fx = GameObject::Create("Sparks");
  fx->transform()->SetPosition({3, 1.5f, -4});
  auto* ps = fx->AddComponent<ParticleSystem>();
  ps->startSpeed = 0;
  ps->shape = ParticleSystemShapeType::Sphere;
  ps->shapeRadius = 0.3f;
  ps->startSize = 0.4f;
  ps->startColor = ps->endColor = Color(1, 1, 0, 1);
  ps->Emit(40);
  const Image sparks = Shoot("sparks.png");
  const Vector3 s = camera_->WorldToScreenPoint({3, 1.5f, -4});
  const Pixel p = At(sparks, static_cast<int>(s.x), kH - static_cast<int>(s.y));
  EXPECT_GT(p.r, 0.8f);
  EXPECT_GT(p.g, 0.8f);
  EXPECT_LT(p.b, 0.45f);
}

}  // namespace
