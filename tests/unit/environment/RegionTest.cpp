/*
 * Checks how a region changes the level's look and calls other objects while the player stands in
 * it. A typical test builds a scene with a player and one region, sets the region's fields, places
 * the player, runs frames and then reads back what the region left behind. Those results sit in
 * program-wide state: RenderSettings, GameStat and the player pointer in TarnelCore. A case that
 * installs a fresh scene must therefore make a new player and set that pointer again before it
 * runs a frame.
 */
#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Render.h"
#include "engine/render/RenderSettings.h"
#include "game/core/GameCore.h"
#include "game/core/GameStat.h"
#include "game/core/TarnelCore.h"
#include "game/environment/GameEnvironment.h"
#include "game/environment/RegionControl.h"

using namespace engine;

namespace {

// Counts the entry calls a region sends.
class EntryProbe : public Component {
  TARNEL_COMPONENT(EntryProbe, Component)
 public:
  int entered = 0;
  // Stays at -1 until the call arrives, so no call at all can be told from a call with 0.
  int regeneration = -1;
  void Entered() { ++entered; }
  void SetRegeneration(int on) { regeneration = on; }
};
// Messages find their method by these strings, so CallText must hold "Entered" for the counter to
// move, and the region's regeneration call arrives under the second name.
void EntryProbe::Reflect(TypeBuilder<EntryProbe>& t) {
  t.Handler("Entered", &EntryProbe::Entered);
  t.Handler("SetRegeneration", &EntryProbe::SetRegeneration);
}
TARNEL_IMPLEMENT(EntryProbe, "RegionEntryProbe")

class Regions : public ::testing::Test {
 protected:
  // Belongs to the scene installed last. A test that installs another scene must replace it,
  // because Stand moves whatever it points to.
  GameObject* player = nullptr;
  // Held here as well as in RenderSettings, so a test can still read it after a region has put
  // another material in its place.
  std::shared_ptr<Material> fileSky;

  // The types are registered before the first component is added. The statics start at values
  // other than those the tests expect, an empty name against "Yard" and a water factor of 1
  // against 10, so a match shows that the region wrote them.
  void SetUp() override {
    Debug::SetConsoleOutput(false);
    RegisterPhysicsTypes();
    RegisterRenderTypes();
    RegisterGameCoreTypes();
    RegisterGameEnvironmentTypes();
    Engine::InstallScene(new Scene("Level"));
    Physics::Initialize();
    RenderSettings::ResetDefaults();
    fileSky = std::make_shared<Material>("Sky");
    fileSky->SetColor("_SkyTint", Color(0.3f, 0.3f, 0.6f, 1));
    RenderSettings::Current().skybox = fileSky;
    GameStat::RegionName.clear();
    GameStat::WaterLostMod = 1;
    GameStat::SunPosition = 90;
    player = GameObject::Create("Player");
    player->AddComponent<EntryProbe>();
    TarnelCore::Player = player;
  }
  // These statics outlive the fixture, so they are put back here. Otherwise the next test could
  // start with this one's fog, or with a player from a scene that is no longer installed.
  void TearDown() override {
    Engine::InstallScene(nullptr);
    Physics::Shutdown();
    RenderSettings::ResetDefaults();
    TarnelCore::Player = nullptr;
  }
  static void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) Engine::RunFrame(1.0f / 60);
  }
  // A region around a box of size 4 x 2 x 6 at (10, 1, 0).
  RegionControl* Region(RegionTypeT type) {
    // The object's position is the middle of the box, so it spans x 8 to 12, y 0 to 2 and z -3 to
    // 3. The tests rely on this: (10, 1, 0) is inside and (0, 1, 0) is outside. The caller sets
    // the remaining fields before the first frame.
    GameObject* go = GameObject::Create("Region");
    go->transform()->SetPosition(Vector3(10, 1, 0));
    go->AddComponent<BoxCollider>()->SetSize(Vector3(4, 2, 6));
    auto* r = go->AddComponent<RegionControl>();
    r->RegionType = type;
    r->RegionName = "Yard";
    return r;
  }
  void Stand(const Vector3& p) { player->transform()->SetPosition(p); }
  // Compares with a small tolerance because the expected colours come out of float arithmetic.
  // Channels may be negative, as nothing clamps the fog.
  static void ExpectColor(const Color& got, const Color& want) {
    EXPECT_NEAR(got.r, want.r, 1e-5f);
    EXPECT_NEAR(got.g, want.g, 1e-5f);
    EXPECT_NEAR(got.b, want.b, 1e-5f);
    EXPECT_NEAR(got.a, want.a, 1e-5f);
  }
};

// Night takes twice DarkeningAt from each of red, green and blue and leaves alpha alone. At sun
// 255 that is 2 x 0.2, so red (1, 0, 0) becomes (0.6, -0.4, -0.4). At 1.25 it is 2 x 0.1875, so
// grey 0.5 becomes 0.125. The dark dungeon keeps its black fog at the same hour.
TEST_F(Regions, PresetsSetFogAndSkyForTheTimeOfDay) {
  struct Case {
    const char* what;
    RegionTypeT type;
    // Degrees, 15 to the hour, with 0 at 06:00. So 90 is noon, 170 is 17:20 and 255 is 23:00.
    float sun;
    float start, end;
    Color fog;
    int skyMode;
    float exposure;
    bool sunOn;
  } cases[] = {
      {"red sky at noon", RegionTypeT::RedSky, 90, 10, 60, {1, 0, 0, 1}, 1, 1.5f, true},
      {"red sky at 23:00", RegionTypeT::RedSky, 255, 10, 60, {0.6f, -0.4f, -0.4f, 1}, 1, 1.5f, true},
      {"grey dust at 06:05", RegionTypeT::GrayDust, 1.25f, 0, 40, {0.125f, 0.125f, 0.125f, 1}, 1, 1.5f, true},
      {"dungeon at noon", RegionTypeT::Dungeon, 90, 10, 50, {0, 0, 0, 1}, 0, 0, false},
      {"dark dungeon at night, never darkened", RegionTypeT::DarkDungeon, 255, 0, 20, {0, 0, 0, 1}, 0, 0, false},
      {"blue forest at 17:20", RegionTypeT::BlueForest, 170, 0, 30, {-0.2f, -0.2f, 0.8f, 1}, 0, 1.5f, true},
      {"changing time at noon", RegionTypeT::DynamicTime, 90, 0, 40, {0.5f, 0.5f, 0.5f, 1}, 1, 1.5f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new scene for each case, so that the region of the case before is not still setting fog
    // beside this one.
    Engine::InstallScene(new Scene("Level"));
    // The case before left its region's sky here, so the level's own material has to be put back
    // first.
    RenderSettings::Current().skybox = fileSky;
    player = GameObject::Create("Player");
    TarnelCore::Player = player;
    GameObject* sun = GameObject::Create("Sun");
    auto* light = sun->AddComponent<Light>();
    // Starts opposite to the expected state, so the check below passes only if the region switched
    // the light.
    light->SetEnabled(!c.sunOn);
    RegionControl* r = Region(c.type);
    r->Sun = light;
    GameStat::SunPosition = c.sun;
    Stand(Vector3(10, 1, 0));
    Frames(2);  // the same look every frame: the darkening does not add up
    EXPECT_TRUE(RenderSettings::Current().fog);
    EXPECT_EQ(RenderSettings::Current().fogMode, FogMode::Linear);
    EXPECT_FLOAT_EQ(RenderSettings::Current().fogStartDistance, c.start);
    EXPECT_FLOAT_EQ(RenderSettings::Current().fogEndDistance, c.end);
    ExpectColor(RenderSettings::Current().fogColor, c.fog);
    const Material& sky = *RenderSettings::Current().skybox;
    // The wanted tint is read from the preset itself, so this shows that the preset reached the
    // sky, not which colour it holds.
    ExpectColor(sky.GetColor("_SkyTint"), RegionControl::PresetOf(c.type).skyTint);
    EXPECT_EQ(sky.GetInt("SkyMode"), c.skyMode);
    EXPECT_FLOAT_EQ(sky.GetFloat("_Exposure"), c.exposure);
    EXPECT_EQ(light->enabled(), c.sunOn);
    EXPECT_EQ(GameStat::RegionName, "Yard");
  }
  // The material the scene file names keeps its own colours for the next load.
  ExpectColor(fileSky->GetColor("_SkyTint"), Color(0.3f, 0.3f, 0.6f, 1));
}

// A region that keeps the level's look dims its own colour (or, naming none, the level's fog) by a share
// of itself towards night, the same every frame: a dark blue fog stays blue rather than going black. Its
// sky (brightness 0.8 by day here) dims by the same share, so a night fog never meets a day sky.
TEST_F(Regions, DetectOnlyKeepsTheLevelsLookAndDimsItsColourAndSkyAtNight) {
  const Color levelFog(0.3f, 0.23f, 0.17f, 1), ownFog(0.07f, 0.1f, 0.2f, 1);
  struct Case {
    const char* what;
    Color own;  // alpha 0: the region names no colour of its own
    // The share is what remains at full night. Between day and night the loss follows DarkeningAt,
    // whose full value is 0.2. At sun 170 it gives 0.1, half of that, so a share of 0.5 leaves 1 -
    // 0.5 x 0.5 = 0.75, and the sky goes from 0.8 to 0.6.
    float share, sun;
    // More than one frame, since the region writes its fog to the same setting that held the
    // level's. Dimming its own result again would turn 0.3 into 0.12 and then 0.048.
    int frames;
    Color fog;
    float sky;
  } cases[] = {
      {"own colour at noon", ownFog, 0.5f, 90, 2, ownFog, 0.8f},
      {"own colour at 23:00", ownFog, 0.5f, 255, 2, {0.035f, 0.05f, 0.1f, 1}, 0.4f},
      {"own colour, a long night", ownFog, 0.5f, 255, 40, {0.035f, 0.05f, 0.1f, 1}, 0.4f},
      {"own colour at 17:20, half dimmed", ownFog, 0.5f, 170, 2, {0.0525f, 0.075f, 0.15f, 1}, 0.6f},
      {"a place that keeps its fog all night", ownFog, 1, 255, 2, ownFog, 0.8f},
      {"the level's fog at noon", {0, 0, 0, 0}, 0.5f, 90, 2, levelFog, 0.8f},
      {"the level's fog at night", {0, 0, 0, 0}, 0.4f, 255, 2, {0.12f, 0.092f, 0.068f, 1}, 0.32f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine::InstallScene(new Scene("Level"));
    RenderSettings::ResetDefaults();
    // A start of 3 matches none of the presets tested above, so finding it unchanged shows that no
    // preset was applied.
    RenderSettings::Current().fogStartDistance = 3;
    RenderSettings::Current().fogColor = levelFog;
    RenderSettings::Current().skybox = fileSky;
    player = GameObject::Create("Player");
    TarnelCore::Player = player;
    RegionControl* r = Region(RegionTypeT::DetectOnly);
    // A dry region sets GameStat::WaterLostMod to 10, which is checked below.
    r->RegionProperties = RegionProp::Dry;
    r->FogColor = c.own;
    r->NightFogShare = c.share;
    r->ExposureModifer = 0.8f;
    GameStat::SunPosition = c.sun;
    Stand(Vector3(10, 1, 0));
    Frames(c.frames);
    EXPECT_FLOAT_EQ(RenderSettings::Current().fogStartDistance, 3);
    ExpectColor(RenderSettings::Current().fogColor, c.fog);
    EXPECT_NEAR(RenderSettings::Current().skybox->GetFloat("_Exposure"), c.sky, 1e-5f);
    EXPECT_EQ(GameStat::WaterLostMod, 10);
    EXPECT_EQ(GameStat::RegionName, "Yard");
  }
}

TEST_F(Regions, InsideIsStrictlyWithinTheBoxAroundTheObjectOrTheHeightBand) {
  RegionControl* r = Region(RegionTypeT::DetectOnly);
  // Lets the region start. From here on Inside is asked directly after each move with no frame
  // between, so it must work from the player's present position.
  Frames(1);
  // The faces themselves count as outside: x = 12, x = 8, y = 2 and z = 3 all fail, while a point
  // just short of three faces passes.
  struct Case {
    Vector3 p;
    bool inside;
  } cases[] = {
      {{10, 1, 0}, true},     {{11.99f, 1.9f, -2.9f}, true}, {{12, 1, 0}, false},
      {{8, 1, 0}, false},     {{10, 2, 0}, false},           {{10, 1, 3}, false},
      {{10, 1, -3.01f}, false},
  };
  for (const Case& c : cases) {
    Stand(c.p);
    EXPECT_EQ(r->Inside(), c.inside) << c.p.x << " " << c.p.y << " " << c.p.z;
  }
  // In this mode the box no longer matters: the player stands at x and z of 100, far outside it,
  // and height alone decides. Both ends of the band, -5 and 0, are outside.
  r->RegionMode = ModeR::YRange;
  r->YRange = Vector2(-5, 0);
  struct Band {
    float y;
    bool inside;
  } band[] = {{-2, true}, {0, false}, {-5, false}, {-4.99f, true}, {1, false}};
  for (const Band& b : band) {
    Stand(Vector3(100, b.y, 100));
    EXPECT_EQ(r->Inside(), b.inside) << b.y;
  }
}

TEST_F(Regions, EntryCallsOncePerVisitWithARegionOnlyObjectElseOncePerLevel) {
  for (bool withOwnObject : {true, false}) {
    SCOPED_TRACE(withOwnObject ? "with a region-only object" : "without");
    Engine::InstallScene(new Scene("Level"));
    player = GameObject::Create("Player");
    auto* probe = player->AddComponent<EntryProbe>();
    TarnelCore::Player = player;
    RegionControl* r = Region(RegionTypeT::DetectOnly);
    // The player is both the visitor and the object called, so one probe records the named call
    // and the regeneration call.
    r->ObjectToCall = player;
    r->CallText = "Entered";
    r->Regeneration = true;
    GameObject* own = nullptr;
    if (withOwnObject) {
      // Created active, so finding it inactive after the first frame outside shows that the region
      // hid it.
      own = GameObject::Create("Signpost");
      r->RegionOnly = own;
    }
    Stand(Vector3(0, 1, 0));
    Frames(1);
    EXPECT_EQ(probe->entered, 0);
    if (own) {
      EXPECT_FALSE(own->activeSelf());
    }
    // Three frames inside per visit would show a call repeated every frame as a count of 6. The
    // frame outside lets the region notice that the player has left before the next visit.
    for (int visit = 0; visit < 2; ++visit) {
      Stand(Vector3(10, 1, 0));
      Frames(3);
      if (own) {
        EXPECT_TRUE(own->activeSelf());
      }
      EXPECT_EQ(probe->regeneration, 1);
      Stand(Vector3(0, 1, 0));
      Frames(1);
      if (own) {
        EXPECT_FALSE(own->activeSelf());
      }
    }
    EXPECT_EQ(probe->entered, withOwnObject ? 2 : 1);
  }
}

TEST_F(Regions, SetToRedTurnsADungeonRedTheNextFrame) {
  RegionControl* r = Region(RegionTypeT::Dungeon);
  Stand(Vector3(10, 1, 0));
  Frames(1);
  EXPECT_FLOAT_EQ(RenderSettings::Current().fogEndDistance, 50);
  // The new fog is read after one more frame. An end of 60 with pure red is what the red sky case
  // expects at noon.
  r->gameObject()->SendMessage("SetToRed", {}, true);
  Frames(1);
  EXPECT_FLOAT_EQ(RenderSettings::Current().fogEndDistance, 60);
  ExpectColor(RenderSettings::Current().fogColor, Color(1, 0, 0, 1));
}

// Full darkness is 0.2. Above 0 it falls evenly to nothing at 20, so 1.25 gives 0.2 x (1 - 1.25 /
// 20) = 0.1875. It climbs again from 160 to 180, so 170 gives 0.1. A sun of exactly 0 has its own
// row and gives 0.
TEST_F(Regions, DarkeningFollowsTheSun) {
  struct Case {
    float sun, darkening;
  } cases[] = {{-90, 0.2f}, {-0.5f, 0.2f}, {0, 0}, {1.25f, 0.1875f}, {10, 0.1f}, {20, 0}, {90, 0},
               {160, 0},    {170, 0.1f}, {180, 0.2f}, {255, 0.2f}};
  for (const Case& c : cases) EXPECT_NEAR(RegionControl::DarkeningAt(c.sun), c.darkening, 1e-6f) << c.sun;
}

}  // namespace
