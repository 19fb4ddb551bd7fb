/*
 * Exercises small scene components one at a time: culling by sight, a flickering lamp, a compass
 * arrow, menu camera views and objects tied to a platform. The tests build the objects by hand,
 * run a counted number of frames and compare the state after each stretch, so the exact frame
 * counts are part of what is checked. Random seed, time scale, menu state and platform number are
 * global. The fixture sets or restores them so that one test does not colour the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Render.h"
#include "game/core/GameCore.h"
#include "game/core/GameStat.h"
#include "game/environment/BlinkingLamp.h"
#include "game/environment/Compass.h"
#include "game/environment/GameEnvironment.h"
#include "game/environment/MoveCamera.h"
#include "game/environment/Optimization.h"
#include "game/environment/PlatformDependent.h"

using namespace engine;

namespace {

class SceneBits : public ::testing::Test {
 protected:
  void SetUp() override {
    Debug::SetConsoleOutput(false);
    RegisterPhysicsTypes();
    RegisterRenderTypes();
    RegisterGameCoreTypes();
    RegisterGameEnvironmentTypes();
    Engine::InstallScene(new Scene("Level"));
    // A fixed seed makes the lamp's irregular pauses the same on each run.
    Random::InitState(3);
    Time::Current().timeScale = 1;
    GameStat::MenState = 0;
  }
  // One test stops time and another changes the platform number, so both are put back even when a
  // check fails midway.
  void TearDown() override {
    Engine::InstallScene(nullptr);
    Time::Current().timeScale = 1;
    Platform::SetPlatformNumber(Platform::Desktop);
  }
  // Culler, lamp and compass are checked by number of frames, so the default step suits them. The
  // camera test passes its own, because there the step decides how far the camera moves.
  static void Frames(int n, float dt = 1.0f / 60) {
    for (int i = 0; i < n; ++i) Engine::RunFrame(dt);
  }
  static Optimization* Culler(const char* name) {
    GameObject* go = GameObject::Create(name);
    go->AddComponent<MeshRenderer>();
    return go->AddComponent<Optimization>();
  }
  // Reads the renderer itself rather than the culler's own flag, so the tests see what would
  // really be drawn.
  static bool Drawn(const Optimization* o) { return o->GetComponent<MeshRenderer>()->enabled(); }
};

TEST_F(SceneBits, CullerStaysFiveHundredFramesAfterTheFirstOfCloseSightings) {
  Optimization* o = Culler("Crate");
  MeshRenderer* extra = GameObject::Create("Lid")->AddComponent<MeshRenderer>();
  // Slot 4 is filled and the slots before it are left alone, so the culler has to look past them
  // to reach this renderer.
  o->AffectedObjects[4] = extra;
  Frames(1);  // starts at 0: hidden until seen
  EXPECT_FALSE(o->IsVisible);
  EXPECT_FALSE(Drawn(o));
  EXPECT_FALSE(extra->enabled());
  // The sighting shows both renderers at once, before another frame has run. The message and the
  // direct calls below reach the same method.
  o->gameObject()->SendMessage("Detected", {}, false);
  EXPECT_TRUE(Drawn(o));
  EXPECT_TRUE(extra->enabled());
  Frames(50);
  o->Detected();  // still 450 to go: not counted
  EXPECT_EQ(o->Visibility, 450);
  // Takes the count from 450 to 350. A sighting then sets it back to 500 rather than adding to it.
  Frames(100);
  o->Detected();  // 350: counted again
  EXPECT_EQ(o->Visibility, 500);
  // Leaves one frame on the count, so the objects are still drawn here and vanish with the next
  // frame.
  Frames(499);
  EXPECT_TRUE(Drawn(o));
  Frames(1);
  EXPECT_FALSE(Drawn(o));
  EXPECT_FALSE(extra->enabled());
  // A paused game counts nothing.
  o->Detected();
  // The sighting just before filled the count to 500, and ten frames at time scale 0 must leave it
  // there.
  Time::Current().timeScale = 0;
  Frames(10);
  EXPECT_EQ(o->Visibility, 500);
}

TEST_F(SceneBits, TransparentCullerLetsTheScannerThroughForAHundredFrames) {
  Optimization* glass = Culler("Glass");
  // The wall is seen in the same way but lacks this flag, and it stays on layer 0 throughout.
  glass->Transparent = true;
  Optimization* wall = Culler("Wall");
  Frames(1);
  glass->Detected();
  wall->Detected();
  EXPECT_EQ(glass->gameObject()->layer(), LayerMask::kIgnoreRaycastLayer);
  EXPECT_EQ(wall->gameObject()->layer(), 0);
  // Stops one frame short of the hundred, to pin the exact frame on which the layer goes back to
  // 0.
  Frames(99);
  EXPECT_EQ(glass->gameObject()->layer(), LayerMask::kIgnoreRaycastLayer);
  Frames(1);
  EXPECT_EQ(glass->gameObject()->layer(), 0);
}

TEST_F(SceneBits, ChildCullersMirrorTheTopmostParent) {
  Optimization* top = Culler("Shelf");
  Optimization* mid = Culler("Box");
  Optimization* leaf = Culler("Jar");
  // A chain of two links: the jar points to the box and the box to the shelf. A sighting of the
  // jar has to climb both, since the box has a parent of its own.
  mid->Parrent = top->gameObject();
  leaf->Parrent = mid->gameObject();
  Frames(3);
  EXPECT_FALSE(Drawn(top));
  EXPECT_FALSE(Drawn(leaf));
  leaf->Detected();  // counted on the shelf
  EXPECT_EQ(top->Visibility, 500);
  EXPECT_EQ(leaf->Visibility, 0);
  // The sighting is stored on the shelf, so the box and the jar show it once they have run and
  // copied its state.
  Frames(2);
  EXPECT_TRUE(Drawn(mid));
  EXPECT_TRUE(Drawn(leaf));
  // With the two frames above this makes 502: 500 to use up the shelf's count and two to spare for
  // the children to follow.
  Frames(500);
  EXPECT_FALSE(Drawn(top));
  EXPECT_FALSE(Drawn(leaf));
}

TEST_F(SceneBits, LampGoesDarkFiftyFramesAtATime) {
  auto glow = std::make_shared<Material>();
  glow->SetColor(Color(1, 0.9f, 0.6f, 1));
  auto dark = std::make_shared<Material>();
  dark->SetColor(Color(0.1f, 0.1f, 0.1f, 1));
  auto metal = std::make_shared<Material>();
  metal->SetColor(Color(0.4f, 0.4f, 0.4f, 1));
  struct Case {
    const char* what;
    std::vector<std::shared_ptr<Material>> slots;
    // The slot the lamp should take over. The first case puts a copy of the glow material before
    // the glow itself and expects the copy, so slots are matched by look and not by pointer.
    int slot;
  } cases[] = {
      {"the lowest slot that looks like the glow", {metal, std::make_shared<Material>(*glow), glow}, 1},
      {"no slot like it: slot 0", {metal, metal}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* go = GameObject::Create("Lamp");
    auto* r = go->AddComponent<MeshRenderer>();
    r->sharedMaterials = c.slots;
    auto* light = go->AddComponent<Light>();
    auto* lamp = go->AddComponent<BlinkingLamp>();
    lamp->GlowMaterial = glow;
    lamp->NoGlowMaterial = dark;
    lamp->ThisLight = light;
    // Lengths in frames of each unbroken dark or lit stretch, in the order they happen.
    std::vector<int> darkRuns, litRuns;
    bool wasLit = false;
    // Flickers start at most 1000 frames apart, so 4000 frames leave room for the three dark
    // stretches required below.
    for (int f = 0; f < 4000; ++f) {
      Frames(1);
      if (f == 0) {
        EXPECT_EQ(lamp->DetectedMat, c.slot);
        EXPECT_TRUE(light->enabled());
        EXPECT_EQ(r->DrawnMaterial(c.slot)->color(), glow->color());
      }
      const bool lit = light->enabled();
      // Looks at the frame on which the light goes out. The lamp must also write the dark colour
      // as emission, or the slot would go on glowing.
      if (!lit && wasLit) {
        EXPECT_EQ(r->DrawnMaterial(c.slot)->color(), dark->color());
        EXPECT_EQ(r->DrawnMaterial(c.slot)->GetColor("_EmissionColor"), dark->color());
      }
      std::vector<int>& runs = lit ? litRuns : darkRuns;
      // The first frame opens a stretch whatever its state, so that back() below has an element to
      // count in.
      if (f == 0 || lit != wasLit) runs.push_back(0);
      ++runs.back();
      wasLit = lit;
    }
    ASSERT_GE(darkRuns.size(), 3u);
    // The last stretch is left out because the loop may have ended in the middle of it.
    for (size_t i = 0; i + 1 < darkRuns.size(); ++i) EXPECT_EQ(darkRuns[i], 50);
    // From one flicker to the next: 101 to 1000 frames, the dark ones included.
    EXPECT_GE(litRuns[0], 100);
    // Skips the first lit stretch, which follows no dark one, and the last, which may be cut
    // short. Adding the 50 dark frames gives the whole period, so a lit stretch lasts 51 to 950
    // frames.
    for (size_t i = 1; i + 1 < litRuns.size(); ++i) {
      EXPECT_GE(litRuns[i] + 50, 101);
      EXPECT_LE(litRuns[i] + 50, 1000);
    }
    Destroy(go);
    Frames(1);
  }
}

TEST_F(SceneBits, CompassTurnsFourDegreesAFrameAndNotForTargetsBehind) {
  GameObject* cam = GameObject::Create("Eye");
  cam->SetTag("MainCamera");
  // The camera stays at the origin without rotation, looking along +z, so a target at (10, 0, 10)
  // lies at a yaw of 45 degrees.
  cam->AddComponent<Camera>();
  GameObject* arrow = GameObject::Create("Arrow");
  auto* compass = GameObject::Create("Compass")->AddComponent<Compass>();
  compass->Arrow = arrow;
  Frames(1);
  EXPECT_FALSE(arrow->activeSelf());  // nothing to point at
  // Turns 0 to 360 into -180 to 180, so 270 reads as -90 and a left turn through 0 is not taken
  // for a huge step.
  auto yaw = [&] {
    const float y = arrow->transform()->localEulerAngles().y;
    return y > 180 ? y - 360 : y;
  };
  struct Case {
    const char* what;
    Vector3 target;
    float settles;  // yaw the arrow comes to rest at, within the 2 degrees of play
  } cases[] = {
      {"ahead and to the right", {10, 0, 10}, 45},
      {"to the left", {-10, 0, 0}, -90},
      {"just behind on the right: 178 degrees", {0.35f, 0, -10}, 0},
      {"straight behind", {0, 0, -10}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from yaw 0, which is also what `last` assumes for the first step.
    arrow->transform()->SetEulerAngles(Vector3(0, 0, 0));
    GameObject* target = GameObject::Create("Target");
    target->transform()->SetPosition(c.target);
    GameObject::Find("Compass")->SendMessage("Init", target, true);
    float last = 0;
    // Forty frames allow 160 degrees of turn, well over the 90 needed. An arrow that chased the
    // target at 178 degrees would therefore be far from 0 by the end.
    for (int f = 0; f < 40; ++f) {
      Frames(1);
      EXPECT_LE(std::fabs(yaw() - last), 4.001f);
      last = yaw();
    }
    EXPECT_TRUE(arrow->activeSelf());
    EXPECT_NEAR(yaw(), c.settles, 2.001f);
  }
}

TEST_F(SceneBits, CameraGoesToThePresetOfTheMenuState) {
  GameObject* cam = GameObject::Create("Eye");
  cam->SetTag("MainCamera");
  cam->AddComponent<Camera>();
  auto view = [](const char* name, Vector3 p, float yaw) {
    GameObject* v = GameObject::Create(name);
    v->transform()->SetPosition(p);
    v->transform()->SetEulerAngles(Vector3(0, yaw, 0));
    return v->transform();
  };
  Transform* shelf = view("Shelf", {0, 2, 4}, 90);
  Transform* door = view("Door", {8, 2, 0}, 0);
  auto* mover = GameObject::Create("Views")->AddComponent<MoveCamera>();
  // Each entry pairs a menu state with a view. State 3 has two, at indices 1 and 4, to show which
  // one wins, and no view is given for state 0, where the camera must stay put.
  mover->CamPositions[1] = {3, shelf};
  mover->CamPositions[4] = {3, door};
  mover->CamPositions[6] = {1, door};
  GameStat::MenState = 0;
  Frames(2);
  EXPECT_EQ(cam->transform()->position(), Vector3(0, 0, 0));
  // Jump: both entries for state 3 apply, the lower index last.
  mover->CameraMode = CamMode::Jump;
  GameStat::MenState = 3;
  Frames(1);
  EXPECT_EQ(cam->transform()->position(), shelf->position());
  // Smooth: a quarter of the way to the door, then a quarter of what is left to the shelf, per frame.
  mover->CameraMode = CamMode::Smooth;
  cam->transform()->SetPosition(Vector3(0, 0, 0));
  GameStat::MenState = 1;
  // State 1 matches the door alone, so a step of 0.25 covers a quarter of the way from the origin
  // to (8, 2, 0), which is (2, 0.5, 0).
  Frames(1, 0.25f);
  const Vector3 p = cam->transform()->position();
  EXPECT_NEAR(p.x, 2, 1e-4f);
  EXPECT_NEAR(p.y, 0.5f, 1e-4f);
  // Each frame leaves three quarters of the distance, so after sixty the remaining 6 units have
  // shrunk far below the tolerance.
  Frames(60, 0.25f);
  EXPECT_NEAR(cam->transform()->position().x, 8, 1e-3f);
  EXPECT_NEAR(cam->transform()->eulerAngles().y, 0, 0.5f);
  // The frame time is clamped: a frame of 3 s lands on the view.
  GameStat::MenState = 3;
  // The camera is at the door, z = 0, so an unclamped factor of 3 would throw it past the shelf to
  // z = 12.
  Frames(1, 3);
  EXPECT_NEAR(cam->transform()->position().z, 4, 1e-4f);
}

TEST_F(SceneBits, ObjectsStayOnlyOnTheirBuilds) {
  struct Case {
    int platform;
    // Desktop heeds the PC flag, Android and Touch the Android flag, and WebPlayer the Web flag.
    // Each row gives the other two flags the opposite value, so reading the wrong one fails.
    bool android, web, pc, active;
  } cases[] = {
      {Platform::Desktop, true, true, false, false}, {Platform::Desktop, false, false, true, true},
      {Platform::Android, false, true, true, false}, {Platform::Touch, true, false, false, true},
      {Platform::WebPlayer, true, false, true, false}, {Platform::WebPlayer, false, true, false, true},
  };
  for (const Case& c : cases) {
    Platform::SetPlatformNumber(c.platform);
    GameObject* go = GameObject::Create("Hint");
    go->SetActive(false);  // woken with its flags set, as a loaded scene does
    auto* p = go->AddComponent<PlatformDependent>();
    p->Android = c.android;
    p->Web = c.web;
    p->PC = c.pc;
    // The component decides during this call: no frame runs before the check.
    go->SetActive(true);
    EXPECT_EQ(go->activeSelf(), c.active) << c.platform;
  }
}

}  // namespace
