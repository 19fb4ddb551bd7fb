/*
 * Handles the player's weapons and the pooled effects their hits leave behind.
 * GameStat::WeaponInUse holds the chosen weapon's item id; Update turns it into the list index
 * WeaponUsing, shows that model and reloads it when newly selected. Shoot checks the game state
 * and the ammunition, and ShootNow passes damage, range and message to the Interactor on the
 * camera's object. Hits come back by material name through Fireballs::PlayHitEffect, which plays
 * the matching effects.
 */
#include "game/creatures/Weapons.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/GameStat.h"
#include "game/core/TarnelCore.h"
#include "game/player/Interactor.h"

using namespace engine;

void AllWeapons::Reflect(TypeBuilder<AllWeapons>& t) {
  t.Field("SceneObject", &AllWeapons::SceneObject);
  t.Field("AttackSound", &AllWeapons::AttackSound);
  t.Field("ReloadSound", &AllWeapons::ReloadSound);
  t.Field("ItemID", &AllWeapons::ItemID);
  t.Field("SendMsg", &AllWeapons::SendMsg).HandlerName();
  t.Field("ClipCapacity", &AllWeapons::ClipCapacity);
  t.Field("HitDamage", &AllWeapons::HitDamage);
  t.Field("Range", &AllWeapons::Range);
  t.Field("AmmoItems", &AllWeapons::AmmoItems);
  t.Field("AnimationUsing", &AllWeapons::AnimationUsing);
  t.Field("ReloadTime", &AllWeapons::ReloadTime);
}
TARNEL_IMPLEMENT(AllWeapons, "AllWeapons")

void WeaponCotrol::Reflect(TypeBuilder<WeaponCotrol>& t) {
  t.Field("Hands", &WeaponCotrol::Hands);
  t.Field("MuzzleFlash", &WeaponCotrol::MuzzleFlash);
  t.Field("Weapons", &WeaponCotrol::Weapons);
  t.Field("ShootsInWeapon", &WeaponCotrol::ShootsInWeapon);
  t.Field("WeaponInList", &WeaponCotrol::WeaponInList);
  t.Field("ReloadTimeCount", &WeaponCotrol::ReloadTimeCount);
  t.Handler("Shoot", &WeaponCotrol::Shoot);
  t.Handler("ChangeWeapon", &WeaponCotrol::ChangeWeapon);
  t.Handler("Reload", &WeaponCotrol::Reload);
}
TARNEL_IMPLEMENT(WeaponCotrol, "WeaponCotrol")

AllWeapons* WeaponCotrol::Entry(int index) {
  // Callers must test for null, since the index can come from shared game state.
  if (index < 0 || index >= static_cast<int>(Weapons.size())) return nullptr;
  return &Weapons[static_cast<size_t>(index)];
}

int* WeaponCotrol::ItemCount(int item) {
  if (item < 0 || item >= static_cast<int>(TarnelCore::Item.size())) return nullptr;
  return &TarnelCore::Item[static_cast<size_t>(item)];
}

namespace {
int Owned(int item) {
  return item >= 0 && item < static_cast<int>(TarnelCore::Item.size()) ? TarnelCore::Item[static_cast<size_t>(item)]
                                                                       : 0;
}
}  // namespace

void WeaponCotrol::Play(const std::shared_ptr<AudioClip>& clip) {
  AudioSource* a = audio_.get();
  // Attack and reload sounds share one source, so a new clip takes the place of the one before it.
  if (!clip || !a) return;
  a->clip = clip;
  a->Play();
}

void WeaponCotrol::Start() {
  if (Camera* cam = TarnelCore::PlayerCamera.get()) PlayerInteractor = cam->gameObject();
  audio_ = gameObject()->AddComponent<AudioSource>();
  audio_->playOnAwake = false;
  if (GameObject* f = MuzzleFlash.get()) {
    flash_ = f->GetComponentInChildren<ParticleSystem>(true);
    if (flash_) flash_->Stop();
  }
  if (GameObject* h = Hands.get()) handsAnim_ = h->GetComponentInChildren<Animator>(true);
  InitWeapon();
  // Left false so that the first Update that shows a weapon also loads it.
  WeaponSelected = false;
  RiseWeapon();
}

void WeaponCotrol::InitWeapon() {
  WeaponsListed = 0;
  for (int i = static_cast<int>(Weapons.size()) - 1; i >= 0; --i) {
    AllWeapons& w = Weapons[static_cast<size_t>(i)];
    GameObject* o = w.SceneObject.get();
    if (!o) continue;
    // ChangeWeapon uses this count as the end of the list, so entries with a scene object must
    // come before the empty ones.
    ++WeaponsListed;
    if (Animator* a = o->GetComponentInChildren<Animator>(true)) w.PistolAnim = a;
    o->SetActive(false);
  }
}

void WeaponCotrol::RiseWeapon() {
  // There is no early exit, so going from back to front leaves the owned weapon with the lowest
  // index chosen. If none is owned, WeaponInUse keeps its value.
  for (int i = static_cast<int>(Weapons.size()) - 1; i >= 0; --i) {
    const AllWeapons& w = Weapons[static_cast<size_t>(i)];
    if (Owned(w.ItemID) > 0) GameStat::WeaponInUse = w.ItemID;
  }
}

void WeaponCotrol::WeapCount() {
  GameStat::WeaponsHave = 0;
  for (const AllWeapons& w : Weapons) {
    if (!w.SceneObject) continue;
    if (Owned(w.ItemID) > 0) ++GameStat::WeaponsHave;
    // A weapon just picked up is drawn at once, and clearing LastTakenItem makes that happen only
    // once. Other items leave it as it is.
    if (GameStat::LastTakenItem != 0 && w.ItemID == GameStat::LastTakenItem) {
      GameStat::WeaponInUse = w.ItemID;
      GameStat::LastTakenItem = 0;
    }
  }
}

void WeaponCotrol::CheckWeapon() {
  // Zero is also the answer when nothing matches, so it does not prove that the first weapon is in
  // use.
  WeaponInList = 0;
  for (int i = 0; i < static_cast<int>(Weapons.size()); ++i)
    if (Weapons[static_cast<size_t>(i)].SceneObject && Weapons[static_cast<size_t>(i)].ItemID == GameStat::WeaponInUse) {
      WeaponInList = i;
      return;
    }
}

void WeaponCotrol::Update() {
  if (AllWeapons* w = Entry(GameStat::WeaponUsing); w && w->PistolAnim) w->PistolAnim->SetInteger("State", 0);
  // Pickups and WeaponInList are refreshed only when the delay runs out. After a change
  // WeaponUsing follows in the next Update, while WeaponInList may lag behind it until the next
  // refresh.
  if (Delay <= 0) {
    Delay = kRefreshFrames;
    if (GameStat::WeaponInUse == 0) RiseWeapon();
    WeapCount();
    CheckWeapon();
    WeaponIsUsing = false;
  } else {
    --Delay;
  }
  const bool none = GameStat::WeaponInUse == 0;
  GameStat::ButtonHide[0] = none;
  GameStat::ButtonHide[1] = none || GameStat::WeaponsHave < 2;
  if (ReloadTimeCount > 0) ReloadTimeCount -= Time::Current().deltaTime;
  if (ChangeTimeCount > 0) ChangeTimeCount -= Time::Current().deltaTime;
  for (int i = static_cast<int>(Weapons.size()) - 1; i >= 0; --i) {
    GameObject* o = Weapons[static_cast<size_t>(i)].SceneObject.get();
    if (!o) continue;
    if (Weapons[static_cast<size_t>(i)].ItemID == GameStat::WeaponInUse && !none) {
      // Must be set before Reload, which takes its time and sound from this index.
      GameStat::WeaponUsing = i;
      WeaponIsUsing = true;
      o->SetActive(true);
      if (!WeaponSelected) {
        WeaponSelected = true;
        Reload(i);
      }
    } else {
      o->SetActive(false);
    }
  }
  if (GameObject* h = Hands.get()) h->SetActive(GameStat::WeaponsHave > 0 && GameStat::TimeStat != 3);
}

void WeaponCotrol::Reload(int Type) {
  AllWeapons* using_ = Entry(GameStat::WeaponUsing);
  if (using_) {
    // Twice the pause that follows a shot. It also starts when there is no ammunition, in which
    // case the clip is left as it was.
    ReloadTimeCount = 2 * using_->ReloadTime;
    Play(using_->ReloadSound);
  }
  AllWeapons* listed = Entry(WeaponInList);
  const int ammo = listed ? Owned(listed->AmmoItems) : 0;
  if (ammo <= 0) return;
  // The hands change the clip (a knife has none to change).
  if (Animator* a = handsAnim_.get(); a && listed->AmmoItems > 0) a->SetTrigger("Reload");
  AllWeapons* w = Entry(Type);
  if (!w) return;
  // With a clip of 8, 3 rounds loaded and 4 owned, 5 are missing, so the clip is set to the 4
  // there are. Loading takes nothing from the item count; Shoot does that round by round.
  BulletsToFull = w->ClipCapacity - ShootsInWeapon;
  ShootsInWeapon = ammo < BulletsToFull ? ammo : w->ClipCapacity;
}

void WeaponCotrol::Shoot() {
  if (GameStat::ConvState != 0 || GameStat::TimeStat != 1 || GameStat::MenState == MenuState::SlideShow ||
      GameStat::WeaponInUse == 0 || ReloadTimeCount > 0)
    return;
  AllWeapons* using_ = Entry(GameStat::WeaponUsing);
  AllWeapons* listed = Entry(WeaponInList);
  if (!using_ || !listed) return;
  Play(using_->AttackSound);
  // The same counter serves as the pause between shots and as the reload time, and blocks Shoot in
  // both cases.
  ReloadTimeCount = using_->ReloadTime;
  // A weapon without an ammunition item skips the clip entirely and strikes straight away.
  if (listed->AmmoItems > 0) {
    int* ammo = ItemCount(listed->AmmoItems);
    // An empty clip turns the shot into a reload, which replaces the pause just set with the
    // longer one.
    if (ShootsInWeapon <= 0 || !ammo || *ammo <= 0) {
      Reload(GameStat::WeaponUsing);
      return;
    }
    --ShootsInWeapon;
    // Short-range and harmless weapons give no flash. Clearing first lets a quick second shot
    // restart the effect.
    if (using_->Range > kFlashRange && using_->HitDamage > 0 && flash_) {
      flash_->StopAndClear();
      flash_->Play();
    }
    *ammo -= 1;
  }
  ShootNow();
}

void WeaponCotrol::ShootNow() {
  AllWeapons* using_ = Entry(GameStat::WeaponUsing);
  AllWeapons* listed = Entry(WeaponInList);
  if (!using_ || !listed) return;
  if (Animator* a = handsAnim_.get(); a && !using_->AnimationUsing.empty()) a->SetTrigger(using_->AnimationUsing);
  // Looked up anew for each shot. Without an Interactor the hands still play their animation, but
  // nothing is hit.
  Interactor* scanner = PlayerInteractor ? PlayerInteractor->GetComponent<Interactor>() : nullptr;
  if (scanner)
    scanner->AttackInteract(static_cast<float>(listed->HitDamage), static_cast<float>(using_->Range), listed->SendMsg);
}

void WeaponCotrol::ChangeWeapon() {
  if (ChangeTimeCount > 0 || GameStat::WeaponsHave < 2) return;
  ChangeTimeCount = kChangeLock;
  // The emptied clip and the cleared selection make the next Update load the new weapon. The
  // rounds in the old clip are not lost, because the item count still includes them.
  ShootsInWeapon = 0;
  WeaponSelected = false;
  if (WeaponInList >= WeaponsListed) {
    RiseWeapon();
    return;
  }
  // Takes the next owned weapon and wraps round through RiseWeapon. With entries 0 and 2 owned out
  // of three, a change from 0 skips 1 and picks 2; from 2 the loop finds nothing and 0 is raised.
  for (int i = WeaponInList + 1; i < WeaponsListed; ++i) {
    const AllWeapons& w = Weapons[static_cast<size_t>(i)];
    if (Owned(w.ItemID) > 0) {
      GameStat::WeaponInUse = w.ItemID;
      return;
    }
  }
  RiseWeapon();
}

void UsingEffect::Reflect(TypeBuilder<UsingEffect>& t) {
  t.Field("EffectObject", &UsingEffect::EffectObject);
  t.Field("EffectNameTag", &UsingEffect::EffectNameTag);
  t.Field("EffectInt", &UsingEffect::EffectInt);
  t.Field("EffectInUse", &UsingEffect::EffectInUse);
}
TARNEL_IMPLEMENT(UsingEffect, "UsingEffect")

void Fireballs::Reflect(TypeBuilder<Fireballs>& t) { t.Field("AllEffects", &Fireballs::AllEffects); }
TARNEL_IMPLEMENT(Fireballs, "Fireballs")

void Fireballs::Start() {
  // The first Fireballs to start becomes the one that PlayHitEffect uses.
  if (!GameStat::MainEffectObject) GameStat::MainEffectObject = gameObject();
  for (int e = static_cast<int>(AllEffects.size()) - 1; e >= 0; --e) {
    UsingEffect& fx = AllEffects[static_cast<size_t>(e)];
    GameObject* templ = fx.EffectObject.get();
    if (!templ) continue;
    // The length set for EffectInt decides how many copies are made; each slot is overwritten with
    // a fresh one, paused until EffectPlay needs it.
    for (int i = static_cast<int>(fx.EffectInt.size()) - 1; i >= 0; --i) {
      GameObject* copy = Instantiate(templ, Vector3(0, 0, 0), Quaternion(1, 0, 0, 0));
      if (!copy) continue;
      if (auto* ps = copy->GetComponentInChildren<ParticleSystem>(true)) ps->Pause();
      copy->transform()->SetParent(transform(), true);
      fx.EffectInt[static_cast<size_t>(i)] = copy;
    }
  }
}

void Fireballs::EffectPlay(const Vector3& where, int EffectType) {
  if (EffectType < 0 || EffectType >= static_cast<int>(AllEffects.size())) return;
  UsingEffect& fx = AllEffects[static_cast<size_t>(EffectType)];
  if (fx.EffectInt.empty()) return;
  // EffectInUse is a reflected field and may hold a stored value that does not fit the pool.
  if (fx.EffectInUse < 0 || fx.EffectInUse >= static_cast<int>(fx.EffectInt.size())) fx.EffectInUse = 0;
  if (GameObject* o = fx.EffectInt[static_cast<size_t>(fx.EffectInUse)].get()) {
    o->transform()->SetPosition(where);
    if (auto* ps = o->GetComponentInChildren<ParticleSystem>(true)) {
      ps->StopAndClear();
      ps->Play();
    }
  }
  // Copies are used in turn: with three of them, the fourth hit moves and restarts the first, even
  // if it is still playing.
  fx.EffectInUse = (fx.EffectInUse + 1) % static_cast<int>(fx.EffectInt.size());
}

void Fireballs::HitEffect(const Vector3& Place, const std::string& MaterialName) {
  for (int e = static_cast<int>(AllEffects.size()) - 1; e >= 0; --e) {
    const std::vector<std::string>& tags = AllEffects[static_cast<size_t>(e)].EffectNameTag;
    for (int i = static_cast<int>(tags.size()) - 1; i >= 0; --i) {
      const std::string& tag = tags[static_cast<size_t>(i)];
      // Tags match as case-sensitive parts of the material name, and each match plays: two
      // matching tags of one effect use up two copies. Empty tags are skipped because an empty
      // string is found in every name.
      if (!tag.empty() && MaterialName.find(tag) != std::string::npos) EffectPlay(Place, e);
    }
  }
}

void Fireballs::PlayHitEffect(const Vector3& Place, const std::string& MaterialName) {
  GameObject* main = GameStat::MainEffectObject.get();
  // Without a main effect object, or with one that has no Fireballs, the hit simply shows no
  // effect.
  if (auto* f = main ? main->GetComponent<Fireballs>() : nullptr) f->HitEffect(Place, MaterialName);
}
