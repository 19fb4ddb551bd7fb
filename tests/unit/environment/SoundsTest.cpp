/*
 * Exercises the sound registry and the footstep player by running real engine frames at a fixed
 * time step and looking at the audio sources they leave behind. A shared fixture installs a fresh
 * scene, starts physics and resets the registry's static request fields, and one derived fixture
 * per component adds the object under test. Registry tests post a request through static fields
 * and then run a frame, since the request is served only there. Footstep tests move a character
 * controller before each frame and note the frames in which a clip started.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Render.h"
#include "game/core/GameCore.h"
#include "game/core/TarnelCore.h"
#include "game/environment/GameEnvironment.h"
#include "game/environment/Sounds.h"
#include "game/environment/StepsSound.h"

using namespace engine;

namespace {

// Builds a mono clip of 441 samples at 44100 Hz, which is 0.01 s of constant level. The content
// does not matter; tests tell clips apart by name or by pointer.
std::shared_ptr<AudioClip> Clip(const char* name) {
  std::vector<float> s(441, 0.1f);
  auto c = AudioClip::FromSamples(name, s.data(), static_cast<int>(s.size()), 1, 44100);
  c->name = name;
  return c;
}

std::shared_ptr<Material> NamedMaterial(const std::string& name) {
  auto m = std::make_shared<Material>();
  m->name = name;
  return m;
}

class EnvironmentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Debug::SetConsoleOutput(false);
    RegisterAudioTypes();
    RegisterPhysicsTypes();
    RegisterRenderTypes();
    RegisterGameCoreTypes();
    RegisterGameEnvironmentTypes();
    scene_ = new Scene("Level");
    Engine::InstallScene(scene_);
    Physics::Initialize();
    // These request fields are static and outlive the scene, so a request left pending by one test
    // would otherwise be waiting for the registry of the next.
    Sounds::GoingToPlay = false;
    Sounds::SoundToPlay.clear();
    Sounds::SoundPosition = Vector3(0, 0, 0);
    // The callback captures this fixture and writes to log_, so TearDown has to remove it before
    // the fixture is destroyed.
    listener_ = Debug::AddListener([this](LogLevel, std::string_view m) { log_.emplace_back(m); });
  }
  void TearDown() override {
    Debug::RemoveListener(listener_);
    // The scene is uninstalled while physics is still running; keep physics shutdown last.
    Engine::InstallScene(nullptr);
    Physics::Shutdown();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Engine::RunFrame(dt_);
  }

  // 1/16 s, exact in binary. Frames() reads it on each call, so a test can change the step before
  // it starts counting.
  float dt_ = 0.0625f;
  Scene* scene_ = nullptr;
  std::vector<std::string> log_;
  int listener_ = 0;
};

// ---- the registry ----

class SoundsTest : public EnvironmentTest {
 protected:
  void SetUp() override {
    EnvironmentTest::SetUp();
    GameObject* holder = scene_->CreateObject("Sounds");
    registry_ = holder->AddComponent<Sounds>();
    // Clearing first makes resize build five blank entries instead of keeping ones the component
    // came with. Slots 2 and 4 stay without a clip on purpose.
    registry_->AllUsnigSounds.clear();
    registry_->AllUsnigSounds.resize(5);
    auto entry = [](const char* name, SoundType type, float volume) {
      AllSounds e;
      e.Sound = Clip(name);
      e.TypeOfSound = type;
      e.Volume = volume;
      return e;
    };
    registry_->AllUsnigSounds[0] = entry("Wind", SoundType::LevelAmbient, 0.4f);
    registry_->AllUsnigSounds[1] = entry("Howl", SoundType::InGameSound, 0.8f);
    registry_->AllUsnigSounds[3] = entry("Door", SoundType::InGameSound, 1.f);
    // The table must be complete before this first frame, because the tests expect the child
    // sources to exist once it has run.
    Frames(1);
  }
  // Looks up the child of "Sounds" that carries the clip's name; returns null if there is no such
  // child or it has no source.
  AudioSource* Source(const char* name) {
    GameObject* o = scene_->Find(std::string("Sounds/") + name);
    return o ? o->GetComponent<AudioSource>() : nullptr;
  }
  Sounds* registry_ = nullptr;
};

// Of five entries, three have clips, so three children are expected. The LevelAmbient one plays
// and loops without a request, while the InGameSound ones wait for theirs.
TEST_F(SoundsTest, EveryClipGetsASourceAndAmbienceLoopsAtOnce) {
  AudioSource* wind = Source("Wind");
  AudioSource* howl = Source("Howl");
  ASSERT_TRUE(wind && howl && Source("Door"));
  EXPECT_EQ(registry_->transform()->childCount(), 3);  // entries without a clip make nothing
  EXPECT_TRUE(wind->isPlaying());
  EXPECT_TRUE(wind->loop);
  EXPECT_FLOAT_EQ(wind->volume, 0.4f);
  EXPECT_FALSE(howl->isPlaying());
  EXPECT_FALSE(howl->loop);
  EXPECT_FLOAT_EQ(howl->volume, 0.8f);
  EXPECT_EQ(registry_->AllUsnigSounds[1].SoundObject.get(), howl->gameObject());
}

TEST_F(SoundsTest, PlaySoundByNameAndPlace) {
  GameObject* howl = Source("Howl")->gameObject();
  // Read before any request, since the second case moves the object for good.
  const Vector3 home = howl->transform()->position();
  struct Case {
    const char* name;
    Vector3 at;
    Vector3 expected;
  };
  // An x of 0 means "where it stands": the other two coordinates are ignored then.
  const Case cases[] = {{"at its own place", Vector3(0, 5, 5), home},
                        {"moved first", Vector3(3, 1, -2), Vector3(3, 1, -2)},
                        {"stays where it was last moved", Vector3(0, 0, 0), Vector3(3, 1, -2)}};
  // The order of the cases matters: the third expects the place that the second one set.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Stopped first, so that isPlaying below proves this request started the sound and not an
    // earlier one.
    Source("Howl")->Stop();
    Sounds::PlaySound("Howl", c.at);
    Frames(1);
    EXPECT_TRUE(Source("Howl")->isPlaying());
    EXPECT_EQ(howl->transform()->position(), c.expected);
    // The frame uses up the place as well as the flag. With x back at 0, a later request that
    // names no place leaves the object where it is.
    EXPECT_EQ(Sounds::SoundPosition.x, 0.f);
    EXPECT_FALSE(Sounds::GoingToPlay);
  }
}

// There is a single request slot, not a queue: "Door" overwrites "Howl" because no frame runs
// between the two calls.
TEST_F(SoundsTest, OneRequestAtATime) {
  Sounds::PlaySound("Howl");
  Sounds::PlaySound("Door");
  Frames(1);
  EXPECT_FALSE(Source("Howl")->isPlaying());
  EXPECT_TRUE(Source("Door")->isPlaying());
  // A name no entry has is dropped quietly.
  Source("Door")->Stop();
  // Both sources are silent by now, so anything playing after the frame would come from this
  // unknown name. The flag must still drop, or the request would stay pending.
  Sounds::PlaySound("Nothing");
  Frames(1);
  EXPECT_FALSE(Sounds::GoingToPlay);
  EXPECT_FALSE(Source("Door")->isPlaying() || Source("Howl")->isPlaying());
  // Scene data and the console reach it by message.
  registry_->gameObject()->SendMessage("PlaySound", std::string("Door"));
  Frames(1);
  EXPECT_TRUE(Source("Door")->isPlaying());
}

// ---- footsteps ----

class StepsTest : public EnvironmentTest {
 protected:
  // Puts the character and its step component on one object and fills three of the ten sets; the
  // others keep empty tags and no clips. Nothing has run yet when this returns, so a test can
  // still replace TarnelCore::Player before the first frame.
  void SetUp() override {
    EnvironmentTest::SetUp();
    player_ = scene_->CreateObject("FPSController");
    player_->transform()->SetPosition(Vector3(0, 1.05f, 0));
    controller_ = player_->AddComponent<CharacterController>();
    TarnelCore::Player = player_;
    steps_ = player_->AddComponent<StepsSound>();
    steps_->StepSouds.assign(10, {});
    steps_->StepSouds[2] = {"Concrete", {concrete_}};
    steps_->StepSouds[4] = {"Wood", {wood_, wood2_}};
    steps_->StepSouds[5] = {"", {concrete_}};  // an empty tag is never a match
    steps_->UnspecificStepSoud = {other_};
  }
  void TearDown() override {
    // Player is static, so it is cleared before the scene that owns the object goes away.
    TarnelCore::Player = nullptr;
    EnvironmentTest::TearDown();
  }
  // The box is 1 high and centred at y = -0.5, which puts its top at y = 0. At 100 units wide, the
  // short walks here never reach its edge.
  void Floor(const std::string& material) {
    GameObject* f = scene_->CreateObject("Floor");
    f->transform()->SetPosition(Vector3(0, -0.5f, 0));
    f->AddComponent<BoxCollider>()->SetSize(Vector3(100, 1, 100));
    f->AddComponent<MeshRenderer>()->sharedMaterials = {NamedMaterial(material)};
  }
  // Walks (or stands, or floats) for n frames; returns the frames in which a step started.
  std::vector<int> Walk(int n, const Vector3& motion, int& frame) {
    // The move comes before the frame so that the step component sees it. A source found playing
    // is stopped at once, so each entry is a new start and not the tail of an earlier clip. frame
    // is passed by reference to keep numbering across several calls.
    std::vector<int> at;
    for (int i = 0; i < n; ++i, ++frame) {
      controller_->Move(motion);
      Frames(1);
      if (AudioSource* s = steps_->SoundSource.get(); s && s->isPlaying()) {
        at.push_back(frame);
        s->Stop();
      }
    }
    return at;
  }
  GameObject* player_ = nullptr;
  CharacterController* controller_ = nullptr;
  StepsSound* steps_ = nullptr;
  std::shared_ptr<AudioClip> concrete_ = Clip("C"), wood_ = Clip("W1"), wood2_ = Clip("W2"),
                             other_ = Clip("U");
};

TEST_F(StepsTest, ClipFollowsTheMaterialName) {
  struct Case {
    const char* material;
    std::vector<std::shared_ptr<AudioClip>> from;
  };
  const std::vector<Case> cases = {
      {"Wood_Floor", {wood_, wood2_}},
      {"Old_Concrete_Wet", {concrete_}},
      {"Concrete_Over_Wood", {wood_, wood2_}},  // both match: the later set is heard
      {"Carpet", {other_}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.material);
    // Each case gets a new scene, so that only its own floor is underfoot. The clips are fixture
    // members and survive this, which keeps the pointers in the table comparable. The framework's
    // own SetUp and TearDown pair up with these two calls.
    TearDown();
    SetUp();
    Floor(c.material);
    int frame = 0;
    Walk(2, Vector3(0, -0.1f, 0), frame);  // settle on the floor
    // 30 frames of 1/16 s make 1.875 s of walking, enough for several steps.
    const auto steps = Walk(30, Vector3(0.05f, -0.01f, 0), frame);
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps_->HitMaterial, c.material);
    AudioSource* s = steps_->SoundSource.get();
    // Checks membership and not one exact clip, since the wood set holds two. Pitch and pan are
    // likewise checked as ranges.
    EXPECT_NE(std::find(c.from.begin(), c.from.end(), s->clip), c.from.end());
    EXPECT_GE(s->pitch, 0.6f);
    EXPECT_LE(s->pitch, 1.4f);
    EXPECT_GE(s->panStereo, -0.5f);
    EXPECT_LE(s->panStereo, 0.5f);
    EXPECT_FLOAT_EQ(s->volume, 0.3f);
  }
}

// 0.2 s of walking to the first step, then one every 0.5 s; standing or being in the air holds the count.
TEST_F(StepsTest, StepsKeepTimeWithWalking) {
  Floor("Concrete");
  dt_ = 1.f / 64;  // exact in binary, so the count of frames is exact too
  int frame = 0;
  Walk(2, Vector3(0, -0.1f, 0), frame);  // settle on the floor
  // Set after settling, so the frames spent landing take nothing off the countdown; frame is
  // zeroed for the same reason.
  steps_->Step = 0.2f;
  frame = 0;
  const Vector3 walk(0.01f, -0.01f, 0);
  // Frames 0 to 5 count. Frames 6 to 25 are idle or airborne and do not, landing frame 26 does,
  // and frames 27 to 32 bring the total to 13, so the step falls on frame 33.
  std::vector<int> heard = Walk(6, walk, frame);  // 6 / 64 s walked
  Walk(10, Vector3(0, 0, 0), frame);              // standing still
  // Lifted relative to its present position, so the distance walked is kept. The following motion
  // has no downward part, so the player stays in the air until it is put back.
  player_->transform()->SetPosition(player_->transform()->position() + Vector3(0, 3, 0));
  Walk(10, Vector3(0.01f, 0, 0), frame);  // drifting through the air
  player_->transform()->SetPosition(player_->transform()->position() - Vector3(0, 3, 0));
  Walk(1, Vector3(0, -0.1f, 0), frame);  // lands again: the landing moves it, so it counts
  // Covers frames 27 to 106. After 99 the next step would be due at 132, so exactly three are
  // heard.
  for (int f : Walk(80, walk, frame)) heard.push_back(f);
  // 13 frames counted down 0.2 s (13 / 64 > 0.2), the 14th steps, at frame 33; then 32 frames count
  // down 0.5 s exactly and the 33rd steps.
  EXPECT_EQ(heard, (std::vector<int>{33, 66, 99}));
}

TEST_F(StepsTest, MeshFloorsReportTheSubmeshMaterial) {
  GameObject* f = scene_->CreateObject("Ground");
  // Two quads side by side: x < 0 is submesh 0 ("Soil_Path"), x > 0 submesh 1 ("Wood_Bridge").
  std::vector<Vector3> v = {{-10, 0, -10}, {0, 0, -10},  {0, 0, 10},  {-10, 0, 10},
                            {0, 0, -10},   {10, 0, -10}, {10, 0, 10}, {0, 0, 10}};
  // The first six indices use vertices 0 to 3 and the last six use 4 to 7, matching the ranges {0,
  // 6} and {6, 6} given as start and count. The vertices at x = 0 are doubled so that the quads
  // share none.
  std::vector<uint32_t> idx = {0, 2, 1, 0, 3, 2, 4, 6, 5, 4, 7, 6};
  f->AddComponent<MeshCollider>()->SetMesh(v, idx, {{0, 6}, {6, 6}});
  f->AddComponent<MeshRenderer>()->sharedMaterials = {NamedMaterial("Soil_Path"),
                                                      NamedMaterial("Wood_Bridge")};
  for (auto [x, material] : {std::pair{-3.f, "Soil_Path"}, {3.f, "Wood_Bridge"}}) {
    player_->transform()->SetPosition(Vector3(x, 1.05f, 0));
    int frame = 0;
    // No countdown is left, so a step is due at once and three frames are enough to read the
    // material. It is set again for each side because the first walk restarts the count.
    steps_->Step = 0;
    Walk(3, Vector3(0.01f, -0.1f, 0), frame);
    EXPECT_EQ(steps_->HitMaterial, material);
  }
}

TEST_F(StepsTest, TriggerVolumesAreNotGround) {
  Floor("Wood_Floor");
  GameObject* zone = scene_->CreateObject("Zone");
  // The zone spans y = 0.55 to 0.65, between the player's origin at 1.05 and the floor top at 0,
  // so looking down from the player meets it first. Its material name contains the "Concrete" tag,
  // so mistaking it for ground would show in HitMaterial.
  zone->transform()->SetPosition(Vector3(0, 0.6f, 0));
  auto* box = zone->AddComponent<BoxCollider>();
  box->SetSize(Vector3(10, 0.1f, 10));
  box->isTrigger = true;
  Physics::SyncTransforms();
  zone->AddComponent<MeshRenderer>()->sharedMaterials = {NamedMaterial("Concrete_Glass")};
  int frame = 0;
  steps_->Step = 0;
  Walk(3, Vector3(0.01f, -0.1f, 0), frame);
  EXPECT_EQ(steps_->HitMaterial, "Wood_Floor");
}

TEST_F(StepsTest, WithoutACharacterItStaysIdle) {
  // The component sits on an object that does have a controller, yet must find none: it looks at
  // TarnelCore::Player. Three frames with one log line show that the message is not repeated every
  // frame.
  TarnelCore::Player = scene_->CreateObject("NoBody");
  Frames(3);
  EXPECT_FALSE(steps_->SoundSource.get());
  EXPECT_FALSE(steps_->Controller.get());
  EXPECT_EQ(std::count(log_.begin(), log_.end(), "No character found!"), 1);
}

}  // namespace
