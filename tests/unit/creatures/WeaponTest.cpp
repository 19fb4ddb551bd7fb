// The player's weapons: ownership, clip and reload, change, pickup, flash and hit effects.
#include "engine/input/Input.h"
#include "engine/input/InputModule.h"
#include "engine/render/Camera.h"
#include "engine/render/CanvasCommands.h"
#include "engine/render/ParticleSystem.h"
#include "game/creatures/Weapons.h"
#include "game/player/Interactor.h"
#include "tests/unit/creatures/CreaturesFixture.h"

using namespace engine;

namespace {
// Indexes into TarnelCore::Item, which holds how many of each item the player owns. Both guns draw
// on kRounds.
constexpr int kPistol = 1, kRevolver = 2, kKnife = 5, kRounds = 30;

// Adds input, a camera at the origin and a controller with two guns and a knife to the creatures'
// level. The base SetUp must come first, because it installs the scene in which these objects are
// created.
class Weapons : public CreaturesTest {
 protected:
  void SetUp() override {
    CreaturesTest::SetUp();
    engine::RegisterInputTypes();
    InputModule::Initialize(true);
    Input::SetScreenSize(1280, 720);
    Canvas::SetScreenSize(1280, 720);
    GameStat::WeaponInUse = GameStat::WeaponUsing = GameStat::WeaponsHave = GameStat::LastTakenItem = 0;
    GameObject* eye = GameObject::Create("Eye");
    TarnelCore::PlayerCamera = eye->AddComponent<Camera>();
    eye->AddComponent<Interactor>();
    // The dummy's near face is 1 unit ahead of the eye, within even the knife's range of 2.
    target = Box("Dummy", Vector3(0, 0, 1.5f), Vector3(1, 1, 1))->AddComponent<HitProbe>();
    GameObject* flash = GameObject::Create("Flash");
    flashes = flash->AddComponent<ParticleSystem>();
    GameObject* go = GameObject::Create("Weapons");
    // The controller sleeps until Begin, so a test can decide what the player owns before the
    // controller first looks.
    go->SetActive(false);
    control = go->AddComponent<WeaponCotrol>();
    control->MuzzleFlash = flash;
    Add(0, kPistol, 6, 10, 50, kRounds);
    Add(1, kRevolver, 6, 25, 50, kRounds);
    Add(2, kKnife, 0, 20, 2, 0);
  }
  void TearDown() override {
    // The scene goes before the input module, the reverse of the order in which they were set up.
    CreaturesTest::TearDown();
    InputModule::Shutdown();
  }
  void Add(int i, int item, int clip, int damage, int range, int ammo) {
    AllWeapons& w = control->Weapons[static_cast<size_t>(i)];
    w.SceneObject = GameObject::Create("Weapon" + std::to_string(i));
    w.ItemID = item;
    w.ClipCapacity = clip;
    w.HitDamage = damage;
    w.Range = range;
    w.AmmoItems = ammo;
    w.ReloadTime = 0.25f;
  }
  // Starts the controller and waits out the first reload.
  void Begin() {
    control->gameObject()->SetActive(true);
    Frames(70);
  }
  void ShootReady() {
    // 40 frames are two thirds of a second, longer than both the 0.25 s between shots and the 0.5
    // s reload.
    Frames(40);
    control->Shoot();
  }
  WeaponCotrol* control = nullptr;
  HitProbe* target = nullptr;
  ParticleSystem* flashes = nullptr;
};
}  // namespace

TEST_F(Weapons, ReloadFillsTheClipFromWhatIsOwned) {
  struct Case {
    int left, owned, clip;
  };
  TarnelCore::Item[kPistol] = 1;
  Begin();
  // The clip takes what is owned up to its capacity of 6: 3 owned gives 3, and 10 gives 6. With
  // none owned, the 2 already in it stay.
  for (const Case c : {Case{2, 3, 3}, Case{2, 10, 6}, Case{2, 0, 2}}) {
    TarnelCore::Item[kRounds] = c.owned;
    control->ShootsInWeapon = c.left;
    control->Reload(0);
    EXPECT_EQ(control->ShootsInWeapon, c.clip) << c.owned << " owned";
    EXPECT_FLOAT_EQ(control->ReloadTimeCount, 0.5f) << "twice the shot interval";
  }
}

TEST_F(Weapons, ShotsTakeRoundsShowTheFlashAndTurnIntoAReloadWhenEmpty) {
  TarnelCore::Item[kPistol] = 1;
  TarnelCore::Item[kRounds] = 2;
  Begin();
  EXPECT_EQ(GameStat::WeaponInUse, kPistol);
  EXPECT_FALSE(GameStat::ButtonHide[0]);
  EXPECT_TRUE(GameStat::ButtonHide[1]) << "one weapon: no change button";
  EXPECT_EQ(control->ShootsInWeapon, 2);
  control->Shoot();
  EXPECT_EQ(target->hits, std::vector<float>{10});
  EXPECT_TRUE(flashes->isPlaying());
  // Loading the clip left the owned count at 2; it is the shot that takes a round off it.
  EXPECT_EQ(TarnelCore::Item[kRounds], 1);
  control->Shoot();
  EXPECT_EQ(target->hits.size(), 1u) << "still cooling down";
  ShootReady();
  // The first of these two calls fires the last round. The second finds nothing to fire, so it
  // starts a reload and the hits stay at 2.
  ShootReady();
  EXPECT_EQ(target->hits.size(), 2u) << "out of rounds: a reload instead of a shot";
  EXPECT_EQ(TarnelCore::Item[kRounds], 0);
  EXPECT_EQ(control->ShootsInWeapon, 0);
  EXPECT_FLOAT_EQ(control->ReloadTimeCount, 0.5f);
}

TEST_F(Weapons, MeleeAndShortRangeWeaponsShowNoFlash) {
  struct Case {
    int item, damage, range;
    bool flash;
  };
  // A flash needs damage above 0 and a range above 10: 10 is still too short and 11 is enough.
  for (const Case c : {Case{kKnife, 20, 2, false}, Case{kPistol, 10, 10, false}, Case{kPistol, 0, 50, false},
                       Case{kPistol, 10, 11, true}}) {
    TarnelCore::Item = {};
    TarnelCore::Item[c.item] = 1;
    TarnelCore::Item[kRounds] = 5;
    const int entry = c.item == kKnife ? 2 : 0;
    control->Weapons[static_cast<size_t>(entry)].HitDamage = c.damage;
    control->Weapons[static_cast<size_t>(entry)].Range = c.range;
    // One controller serves all the cases, so the weapon in hand, the selection and the clip are
    // cleared, and it is switched off for Begin to wake it afresh.
    GameStat::WeaponInUse = 0;
    control->WeaponSelected = false;
    control->ShootsInWeapon = 0;
    control->gameObject()->SetActive(false);
    Begin();
    // Removes a flash left playing earlier, so that isPlaying answers for this shot alone.
    flashes->StopAndClear();
    control->Shoot();
    EXPECT_EQ(flashes->isPlaying(), c.flash) << c.item << " range " << c.range << " damage " << c.damage;
    EXPECT_EQ(TarnelCore::Item[kRounds], c.item == kKnife ? 5 : 4) << "a knife uses no rounds";
  }
}

TEST_F(Weapons, PickupTakesTheWeaponAndChangeWrapsToTheFirstOwned) {
  TarnelCore::Item[kPistol] = 1;
  TarnelCore::Item[kRounds] = 10;
  Begin();
  TarnelCore::Item[kKnife] = 1;
  GameStat::LastTakenItem = kKnife;
  // The controller looks for a newly taken item at intervals rather than each frame; 26 frames are
  // enough to include one such refresh.
  Frames(26);
  EXPECT_EQ(GameStat::WeaponInUse, kKnife) << "in the hands at the next refresh";
  EXPECT_EQ(GameStat::LastTakenItem, 0);
  EXPECT_EQ(GameStat::WeaponsHave, 2);
  EXPECT_FALSE(GameStat::ButtonHide[1]);
  EXPECT_TRUE(control->Weapons[2].SceneObject->activeSelf());
  EXPECT_FALSE(control->Weapons[0].SceneObject->activeSelf());
  // Half a second lets the lock on changing weapons run out.
  Frames(30);
  // The knife is the last entry, so the search starts over at entry 0. The revolver is not owned
  // and cannot be chosen.
  control->ChangeWeapon();
  EXPECT_EQ(GameStat::WeaponInUse, kPistol) << "after the last listed weapon comes the first owned";
  // Were this change accepted, the knife would be back in hand.
  control->ChangeWeapon();
  EXPECT_EQ(GameStat::WeaponInUse, kPistol) << "locked for half a second";
  EXPECT_EQ(control->ShootsInWeapon, 0) << "a change empties the clip";
}

TEST_F(Weapons, HitEffectsPlayEveryTypeWhoseTagIsInTheMaterialName) {
  GameObject* holder = GameObject::Create("Templates");
  holder->SetActive(false);
  GameObject* spark = GameObject::Create("Spark");
  spark->transform()->SetParent(holder->transform(), false);
  spark->AddComponent<ParticleSystem>();
  GameObject* fx = GameObject::Create("Effects");
  fx->SetActive(false);
  auto* balls = fx->AddComponent<Fireballs>();
  balls->AllEffects.resize(2);
  for (UsingEffect& e : balls->AllEffects) {
    e.EffectObject = spark;
    // The two slots start out empty. The component fills them with copies of EffectObject once it
    // is awake, and the lambda below depends on that.
    e.EffectInt.resize(2);
  }
  balls->AllEffects[0].EffectNameTag = {"Metal", ""};
  balls->AllEffects[1].EffectNameTag = {"", "Rust"};
  GameStat::MainEffectObject = nullptr;
  fx->SetActive(true);
  Frames(1);
  EXPECT_EQ(GameStat::MainEffectObject.get(), fx);
  auto playing = [&](int type, int i) {
    return balls->AllEffects[static_cast<size_t>(type)].EffectInt[static_cast<size_t>(i)]->GetComponent<ParticleSystem>()->isPlaying();
  };
  EXPECT_FALSE(playing(0, 0));
  Interactor::HitEffect(Vector3(1, 2, 3), "RustMetal");  // the hook the aim scanner calls
  // "RustMetal" contains both "Metal" and "Rust", so one hit plays an effect of either type.
  EXPECT_TRUE(playing(0, 0));
  EXPECT_TRUE(playing(1, 0));
  EXPECT_EQ(balls->AllEffects[0].EffectInt[0]->transform()->position(), Vector3(1, 2, 3));
  balls->HitEffect(Vector3(0, 0, 0), "Concrete");
  // The first hit used slot 0 and moved the index to 1. "Concrete" matches no tag, so the index
  // stays.
  EXPECT_EQ(balls->AllEffects[0].EffectInUse, 1);
  // Two matching hits take the index from 1 to 0 and back to 1.
  balls->HitEffect(Vector3(0, 0, 0), "Metal");
  balls->HitEffect(Vector3(0, 0, 0), "Metal");
  EXPECT_EQ(balls->AllEffects[0].EffectInUse, 1) << "round robin over the pool of two";
}
