/*
 * Checks the shared helpers for finding the nearest tagged object, seeding the random generator
 * from a position, testing line of sight and naming the material under a ray hit. Each test builds
 * a small scene from labelled objects and boxes, calls the static helpers, then reads both the
 * result and the static fields they leave behind. The object finder caches its scans by tag, so
 * the fixture resets it before every test. Sight and material tests also need physics, which is
 * started after the scene is installed.
 */
#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/GameCore.h"
#include "game/core/GameStat.h"
#include "game/core/GearBox.h"

using namespace engine;

namespace {

class GearBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Debug::SetConsoleOutput(false);
    RegisterGameCoreTypes();
    RegisterPhysicsTypes();
    Engine::InstallScene(new Scene("Test"));
    Physics::Initialize();
    // The finder's slots are static and hold the last scan, so without this a test could be
    // answered from the previous test's scene.
    GearBox::ResetFinder();
  }
  void TearDown() override {
    Engine::InstallScene(nullptr);
    Physics::Shutdown();
  }
  static GameObject* At(const char* name, const char* tag, Vector3 p) {
    GameObject* go = GameObject::Create(name);
    go->SetTag(tag);
    go->transform()->SetPosition(p);
    return go;
  }
  // Makes an untagged box centred on p. Layer 0, the default, is one that the sight test can see.
  static BoxCollider* Box(const char* name, Vector3 p, Vector3 size, int layer = 0) {
    GameObject* go = At(name, "Untagged", p);
    go->SetLayer(layer);
    auto* b = go->AddComponent<BoxCollider>();
    b->SetSize(size);
    return b;
  }
  static std::shared_ptr<Material> Named(const char* name) {
    auto m = std::make_shared<Material>();
    m->name = name;
    return m;
  }
};

// The objects lie 2, 5 and 9 units away on different axes. The first FindClosest already marks
// Two, which is why the next call answers Five; once the three are used up, the result is null.
TEST_F(GearBoxTest, FindNextClosestWalksOutwardsEachObjectOnce) {
  GameObject* me = At("Me", "Untagged", {0, 0, 0});
  GameObject* five = At("Five", "Loot", {5, 0, 0});
  GameObject* two = At("Two", "Loot", {0, 2, 0});
  GameObject* nine = At("Nine", "Loot", {0, 0, -9});
  EXPECT_EQ(GearBox::FindClosest(me, "Loot"), two);
  EXPECT_EQ(GearBox::FindNextClosest(me, "Loot"), five);
  EXPECT_EQ(GearBox::FindNextClosest(me, "Loot"), nine);
  EXPECT_EQ(GearBox::FindNextClosest(me, "Loot"), nullptr);
  EXPECT_EQ(GearBox::FindClosest(me, "Loot"), two) << "the plain form ignores the marks";

  // The slot keeps the distances of its first scan until the finder is reset.
  nine->transform()->SetPosition({0, 0, 1});
  EXPECT_EQ(GearBox::FindClosest(me, "Loot"), two);
  GearBox::ResetFinder();
  EXPECT_EQ(GearBox::FindClosest(me, "Loot"), nine);
  // A destroyed object is passed over.
  DestroyImmediate(nine);
  EXPECT_EQ(GearBox::FindClosest(me, "Loot"), two);
}

TEST_F(GearBoxTest, EachTagGetsItsOwnSlotAndNamesNarrowTheSearch) {
  GameObject* me = At("Me", "Untagged", {0, 0, 0});
  At("Crate", "A", {3, 0, 0});
  GameObject* far = At("Barrel", "A", {6, 0, 0});
  GameObject* b = At("Crate", "B", {8, 0, 0});
  At("Crate", "B", {20, 0, 0});
  EXPECT_EQ(GearBox::FindClosest(me, "A")->name(), "Crate");
  // Slots are handed out in order of first use: tag A takes 0 and tag B takes 1.
  EXPECT_EQ(GearBox::ScanResInUse, 0);
  EXPECT_EQ(GearBox::FindClosest(me, "B"), b);
  EXPECT_EQ(GearBox::ScanResInUse, 1);
  EXPECT_EQ(GearBox::ScanRes[1].Tag, "B");
  // The Crate at 3 units is nearer, but the name rules it out and leaves the Barrel at 6.
  EXPECT_EQ(GearBox::FindClosest(me, "A", "Barrel"), far);
  EXPECT_EQ(GearBox::FindClosest(me, "A", "Lamp"), nullptr);
  EXPECT_EQ(GearBox::FindNextClosest(me, "B", "Lamp"), nullptr);
  // A null origin and a tag no object carries both give null, so callers must check the result.
  EXPECT_EQ(GearBox::FindClosest(nullptr, "A"), nullptr);
  EXPECT_EQ(GearBox::FindClosest(me, "Nobody"), nullptr);
}

TEST_F(GearBoxTest, PositionSeedsTruncateTowardsZero) {
  struct Case {
    Vector3 pos;
    int levelSeed;
    int seed;
  };
  // Fractions are dropped towards zero: 12 - 3 + 4 + 40 = 53, where rounding each part down would
  // give 52. Likewise -1 - 2 + 0 = -3. A coordinate too large for an int ends at the largest int,
  // 2147483647.
  for (const Case c : {Case{{12.7f, -3.9f, 4.2f}, 40, 53}, Case{{-0.5f, 0.9f, 0}, 7, 7},
                       Case{{-1.5f, -2.5f, 0.99f}, 0, -3}, Case{{1e30f, 0, 0}, 0, 2147483647}}) {
    GameStat::LevelSeed = c.levelSeed;
    GearBox::RandomAtLocation(c.pos);
    EXPECT_EQ(GearBox::GenValue, c.seed);
    // Draws from the generator as the helper left it, then seeds it by hand and draws again. Equal
    // draws show that the helper seeded it with this value.
    const int draw = Random::Range(0, 1000000);
    Random::InitState(c.seed);
    EXPECT_EQ(Random::Range(0, 1000000), draw) << "the generator was seeded with it";
  }
  // LevelSeed is static, so it is put back for tests that run later.
  GameStat::LevelSeed = 0;
}

TEST_F(GearBoxTest, SightIsBlockedByWallsOnTheSightLayersOnly) {
  GameObject* me = Box("Me", {0, 1, 0}, {1, 2, 1})->gameObject();
  // Stands at z = 1, right on the line to the target, but as a child of the looker it must not
  // block the view.
  Box("Shield", {0, 1, 1}, {1, 1, 0.2f})->transform()->SetParent(me->transform());  // its own gear
  GameObject* target = Box("Target", {0, 1, 10}, {1, 2, 1})->gameObject();
  EXPECT_TRUE(GearBox::CheckVisibility(me, target));
  EXPECT_NEAR(GearBox::Forward.z, 1, 1e-5);
  // The looker must still be active once the check is over.
  EXPECT_TRUE(me->activeSelf());

  BoxCollider* glass = Box("Glass", {0, 1, 5}, {4, 4, 0.2f}, 5);  // layer 5 is not looked through... or at
  EXPECT_TRUE(GearBox::CheckVisibility(me, target));
  // Same place and size as the glass, so only the layer, 3 instead of 5, can account for the
  // blocked view.
  BoxCollider* wall = Box("Wall", {0, 1, 5}, {4, 4, 0.2f}, 3);
  EXPECT_FALSE(GearBox::CheckVisibility(me, target));
  // After a blocked check, Hit holds the obstacle and not the target.
  EXPECT_EQ(GearBox::Hit.gameObject(), wall->gameObject());
  DestroyImmediate(wall->gameObject());
  DestroyImmediate(glass->gameObject());
  EXPECT_TRUE(GearBox::CheckVisibility(me, target));
  // The target itself has to be on a sight layer: with nothing in between, it still counts as
  // unseen.
  target->SetLayer(1);  // off the sight layers: the ray cannot see it
  EXPECT_FALSE(GearBox::CheckVisibility(me, target));
  target->SetLayer(0);
  GameObject* far = Box("Far", {0, 1, 150}, {1, 1, 1})->gameObject();
  EXPECT_FALSE(GearBox::CheckVisibility(me, far)) << "beyond 100 units";
}

TEST_F(GearBoxTest, HitMaterialNameFollowsTheTrianglesSubmesh) {
  // Submesh 0: ten triangles (30 indices); submesh 1: two more; a third with no material slot.
  std::vector<Vector3> v = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  std::vector<uint32_t> idx;
  // 14 triangles make 42 indices, split 30, 6 and 6, so submesh 0 holds triangles 0 to 9, submesh
  // 1 holds 10 and 11, and submesh 2 holds 12 and 13. Only the submesh ranges matter, so the
  // triangles can share the same corners.
  for (int t = 0; t < 14; ++t) idx.insert(idx.end(), {0, 1, 2});
  GameObject* floor = At("Floor", "Untagged", {0, 0, 0});
  auto* mc = floor->AddComponent<MeshCollider>();
  mc->SetMesh(v, idx, {{0, 30}, {30, 6}, {36, 6}});
  auto* r = floor->AddComponent<MeshRenderer>();
  r->sharedMaterials = {Named("Concrete_Floor"), Named("Metal_Grate")};

  struct Case {
    int triangle;
    const char* name;
  };
  // Triangle 12 is in the submesh without a slot and gets the last material. 14 is one past the
  // end and -1 means no triangle, so both give the text "null", not an empty string.
  for (const Case c :
       {Case{0, "Concrete_Floor"}, Case{9, "Concrete_Floor"}, Case{10, "Metal_Grate"},
        Case{11, "Metal_Grate"}, Case{12, "Metal_Grate"}, Case{14, "null"}, Case{-1, "null"}}) {
    // Filled in by hand, so that triangle numbers no real ray would report can be tried as well.
    RaycastHit hit;
    hit.collider = mc;
    hit.triangleIndex = c.triangle;
    EXPECT_EQ(GearBox::HitMaterialName(hit), c.name) << "triangle " << c.triangle;
  }

  BoxCollider* box = Box("Crate", {5, 0.5f, 0}, {1, 1, 1});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vector3(5, 5, 0), Vector3(0, -1, 0), hit, 10.f));
  EXPECT_EQ(GearBox::HitMaterialName(hit), "null") << "a box without a renderer";
  // The same hit is asked again without a new ray: the material is looked up from the collider's
  // object at the time of the call.
  box->gameObject()->AddComponent<MeshRenderer>()->sharedMaterials = {Named("Wood_Crate")};
  EXPECT_EQ(GearBox::HitMaterialName(hit), "Wood_Crate");
  EXPECT_EQ(GearBox::HitMaterialName(RaycastHit{}), "null");

  // A slab drawn in pieces: the collider on the group answers with its first piece's material.
  BoxCollider* slab = Box("Slab", {10, 0.5f, 0}, {4, 1, 4});
  GameObject* piece = At("Piece", "Untagged", {10, 0.5f, 0});
  piece->transform()->SetParent(slab->transform());
  ASSERT_TRUE(Physics::Raycast(Vector3(10, 5, 0), Vector3(0, -1, 0), hit, 10.f));
  EXPECT_EQ(GearBox::HitMaterialName(hit), "null") << "pieces without renderers";
  // The slab itself never gets a renderer, so the name can only come from its child.
  piece->AddComponent<MeshRenderer>()->sharedMaterials = {Named("Concrete_Slab")};
  EXPECT_EQ(GearBox::HitMaterialName(hit), "Concrete_Slab");
}

}  // namespace
