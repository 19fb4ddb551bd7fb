/*
 * Checks what a material promises to the code that draws with it, without running a frame.
 * Renderers share one material until a caller asks for its own copy, and the copy then takes its
 * place for that renderer alone. The asset tests write files into the test's data directory and
 * load them by bare name, so they cover the parser, the sharing of loaded assets and the error
 * texts together. The others set properties directly and read back the values kept for drawing or
 * the clamped integers.
 */
#include "RenderTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/backend/PngWriter.h"

using namespace engine;

namespace {

class MaterialTest : public rendertest::SceneTest {};

TEST_F(MaterialTest, RendererCopiesLeaveTheSharedMaterialAndOtherRenderersAlone) {
  auto wood = std::make_shared<Material>();
  wood->name = "Wood_Floor";
  wood->SetColor(Color(0.5f, 0.4f, 0.3f, 1));
  auto* a = GameObject::Create("A")->AddComponent<MeshRenderer>();
  auto* b = GameObject::Create("B")->AddComponent<MeshRenderer>();
  a->SetSharedMaterial(wood);
  b->SetSharedMaterial(wood);

  // Has to come before the first call of material(), because that call makes the copy and puts it
  // in the slot.
  EXPECT_EQ(a->DrawnMaterial(0), wood.get()) << "no copy until one is asked for";
  Material* own = a->material();
  ASSERT_NE(own, nullptr);
  EXPECT_NE(own, wood.get());
  EXPECT_EQ(own->name, "Wood_Floor");
  own->SetColor(Color(1, 0, 0, 1));
  own->SetColor("_EmissionColor", Color(1, 0, 0, 1));
  EXPECT_EQ(a->DrawnMaterial(0), own);
  EXPECT_EQ(a->material(), own) << "the same copy every time";
  EXPECT_EQ(wood->color(), Color(0.5f, 0.4f, 0.3f, 1));
  EXPECT_EQ(b->DrawnMaterial(0)->color(), Color(0.5f, 0.4f, 0.3f, 1));
  // The slot remembers the shared material beside the copy, so asking for it still gives the
  // original.
  EXPECT_EQ(a->sharedMaterial(), wood);

  // A new shared material in the slot replaces the copy.
  auto stone = std::make_shared<Material>();
  // Drops the changes made to the old copy: the next material() copies stone, whose colour was
  // never set and is therefore white, not the red given to own.
  a->SetSharedMaterial(stone);
  EXPECT_EQ(a->DrawnMaterial(0), stone.get());
  EXPECT_NE(a->material(), own);
  EXPECT_EQ(a->material()->color(), Color(1, 1, 1, 1));

  // Asking for a slot that does not exist gives null and adds none.
  EXPECT_EQ(a->GetMaterial(3), nullptr);
  EXPECT_TRUE(GameObject::Create("C")->AddComponent<MeshRenderer>()->materials().empty());
}

TEST_F(MaterialTest, MaterialFilesAndTheBuiltInSky) {
  WriteData("materials/Glow.json", R"({
    "shader": "Unlit",
    "color": [1, 0.5, 0],
    "colors": {"_EmissionColor": [0.2, 0.2, 0.2, 1]},
    "floats": {"_Glossiness": 0.25},
    "mainTexture": "texture:white"
  })");
  auto glow = Assets::Load<Material>("Glow");
  ASSERT_TRUE(glow);
  EXPECT_EQ(glow->shader(), "Unlit");
  // The file gives three numbers, so the alpha of 1 is filled in.
  EXPECT_EQ(glow->color(), Color(1, 0.5f, 0, 1));
  EXPECT_EQ(glow->GetColor("_EmissionColor"), Color(0.2f, 0.2f, 0.2f, 1));
  EXPECT_FLOAT_EQ(glow->GetFloat("_Glossiness"), 0.25f);
  ASSERT_TRUE(glow->mainTexture());
  EXPECT_EQ(glow->mainTexture(), Assets::Load<Texture>("white")) << "textures are shared assets";

  // No file was written for this name, so it comes from the engine. It is one object for all who
  // load it, and a change made through one pointer is seen by the next Load.
  auto sky = Assets::Load<Material>("Sky");
  ASSERT_TRUE(sky);
  EXPECT_TRUE(sky->IsSky());
  for (const char* p : {"_SkyTint", "SkyMode", "_Exposure"}) EXPECT_TRUE(sky->HasProperty(p)) << p;
  sky->SetColor("_SkyTint", Color(1, 0, 0, 1));
  sky->SetInt("SkyMode", 1);
  sky->SetFloat("_Exposure", 1.5f);
  EXPECT_EQ(Assets::Load<Material>("Sky")->GetColor("_SkyTint"), Color(1, 0, 0, 1)) << "one shared sky";
  EXPECT_EQ(sky->GetInt("SkyMode"), 1);

  // Each text has one mistake, and the error must name the key or value at fault, down to the
  // entry inside "floats". A misspelt key is an error too, so a typing slip does not pass as a
  // default.
  const struct {
    const char* text;
    const char* expect;
  } bad[] = {{R"({"shader": "Chrome"})", "unknown \"Chrome\""},
             {R"({"color": [1, 0]})", "color"},
             {R"({"floats": {"_Exposure": "high"}})", "floats._Exposure"},
             {R"({"mainTexture": "texture:nothing"})", "mainTexture"},
             {R"({"colour": [1, 1, 1]})", "unknown key \"colour\""}};
  int n = 0;
  for (const auto& c : bad) {
    SCOPED_TRACE(c.text);
    // A new name for each case keeps one load from being answered with the result of another.
    const std::string name = "Bad" + std::to_string(n++);
    WriteData("materials/" + name + ".json", c.text);
    std::string error;
    EXPECT_FALSE(Assets::Load(Material::kAssetKind, name, error));
    EXPECT_NE(error.find(c.expect), std::string::npos) << error;
  }
}

// Integer properties are floats underneath: values beyond int's range or NaN must not be undefined.
// The drawn values are kept between changes: every setter, a new shader and a copy must show through.
TEST_F(MaterialTest, SurfaceValuesFollowEveryChange) {
  Material m;
  // Reading before anything is set also fills the kept values, so a setter that failed to refresh
  // them would show up in the checks further down.
  EXPECT_EQ(m.surface().tiling, 1.f) << "unset properties draw with their defaults";
  EXPECT_EQ(m.surface().roughness, 0.8f);
  EXPECT_EQ(m.surface().mainTexture, nullptr);
  m.SetColor(Color(0.2f, 0.3f, 0.4f, 1));
  m.SetFloat("_Tiling", 3);
  m.SetInt("_Metallic", 1);
  auto grain = std::make_shared<Texture>();
  m.SetMainTexture(grain);
  m.SetTexture("_NormalMap", grain);
  EXPECT_EQ(m.surface().color, Color(0.2f, 0.3f, 0.4f, 1));
  EXPECT_EQ(m.surface().tiling, 3.f);
  EXPECT_EQ(m.surface().metallic, 1.f);
  EXPECT_EQ(m.surface().mainTexture, grain.get());
  EXPECT_EQ(m.surface().normalMap, grain.get());

  // Copied after its values have been read, so the copy starts with filled ones and must still
  // follow its own setters without touching the original.
  Material copy(m);
  copy.SetFloat("_Tiling", 5);
  copy.SetTexture("_NormalMap", nullptr);
  EXPECT_EQ(copy.surface().tiling, 5.f);
  EXPECT_EQ(copy.surface().normalMap, nullptr);
  EXPECT_EQ(m.surface().tiling, 3.f) << "the original keeps its own";

  // The shader's name alone decides the three answers. A new material is lit, and the sky counts
  // as neither lit nor transparent.
  EXPECT_TRUE(m.IsLit() && !m.IsTransparent() && !m.IsSky());
  m.SetShader("UnlitTransparent");
  EXPECT_TRUE(!m.IsLit() && m.IsTransparent() && !m.IsSky());
  m.SetShader("Sky");
  EXPECT_TRUE(!m.IsLit() && !m.IsTransparent() && m.IsSky());
}

TEST_F(MaterialTest, IntegerReadsOfOutOfRangeFloatsAreClamped) {
  Material m;
  // Converting a float outside int's range is undefined in C++, so 3e9 has to stop at the largest
  // int. Fractions are cut towards zero, -2.9 giving -2, and NaN reads as 0. The smallest int is
  // written as a subtraction because 2147483648 does not fit an int.
  const std::pair<float, int> cases[] = {{3e9f, 2147483647},
                                         {-3e9f, -2147483647 - 1},
                                         {2.9f, 2},
                                         {-2.9f, -2},
                                         {std::numeric_limits<float>::quiet_NaN(), 0}};
  for (const auto& [f, i] : cases) {
    m.SetFloat("SkyMode", f);
    EXPECT_EQ(m.GetInt("SkyMode"), i) << f;
  }
}

TEST_F(MaterialTest, TexturesLoadFromPngFiles) {
  // Four pixels written with the screenshot encoder come back unchanged through the loader.
  const std::vector<uint8_t> px = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 10, 20, 30, 128};
  std::filesystem::create_directories(dataDir_ / "textures");
  std::string error;
  ASSERT_TRUE(render_backend::WritePng((dataDir_ / "textures" / "tiles.png").string(), px, 2, 2, error))
      << error;
  auto t = Assets::Load<Texture>("tiles");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->width, 2);
  EXPECT_EQ(t->height, 2);
  EXPECT_EQ(t->pixels, px);

  // The name ends in .png but the content does not decode, so the load must fail and say which
  // file it was.
  WriteData("textures/broken.png", "not a picture");
  EXPECT_FALSE(Assets::Load(Texture::kAssetKind, "broken", error));
  EXPECT_NE(error.find("broken.png"), std::string::npos) << error;
}

}  // namespace
