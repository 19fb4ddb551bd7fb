#pragma once
// The player's hand weapons: which weapon objects exist, which is owned (an item count) and held, the
// clip, reloading and the pause between shots, switching to the next owned weapon, sounds, the hands'
// recoil and the muzzle flash. A shot goes through the aim scanner's attack ray; what it hits gets a
// pooled particle effect chosen by the name of the material hit.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Animator;
class AudioClip;
class AudioSource;
class ParticleSystem;
}  // namespace engine
class Interactor;

struct AllWeapons {
  TARNEL_RECORD(AllWeapons)
  engine::Handle<engine::GameObject> SceneObject;  // the model in the hands; entries without it are unused
  std::shared_ptr<engine::AudioClip> AttackSound;
  std::shared_ptr<engine::AudioClip> ReloadSound;
  int ItemID = 0;         // owned while this item's count is above 0
  std::string SendMsg;    // handler name sent to what a shot hits
  int ClipCapacity = 0;
  int HitDamage = 0;
  int Range = 0;
  int AmmoItems = 0;      // item number of the rounds; 0 for a weapon without ammunition
  std::string AnimationUsing;  // the hands' trigger played on every shot
  float ReloadTime = 0;   // seconds between shots; a reload takes twice as long
  engine::Handle<engine::Animator> PistolAnim;
};

class WeaponCotrol : public engine::Component {
  TARNEL_COMPONENT(WeaponCotrol, engine::Component)

 public:
  engine::Handle<engine::GameObject> Hands;
  engine::Handle<engine::GameObject> MuzzleFlash;
  std::vector<AllWeapons> Weapons = std::vector<AllWeapons>(100);

  int BulletsToFull = 0;
  int Delay = 0;
  int ShootsInWeapon = 0;
  float ReloadTimeCount = 0;
  float ChangeTimeCount = 0;
  bool WeaponSelected = false;
  int WeaponInList = 0;
  int WeaponsListed = 0;
  bool WeaponIsUsing = false;
  engine::Handle<engine::GameObject> PlayerInteractor;

  static constexpr int kRefreshFrames = 25;
  static constexpr float kChangeLock = 0.5f;
  static constexpr int kFlashRange = 10;  // shots reaching no further than this show no flash

  void Shoot();
  void ChangeWeapon();
  void Reload(int Type);
  void RiseWeapon();
  void InitWeapon();
  void WeapCount();
  void CheckWeapon();
  void ShootNow();

  void Start() override;
  void Update() override;

 private:
  AllWeapons* Entry(int index);
  static int* ItemCount(int item);
  void Play(const std::shared_ptr<engine::AudioClip>& clip);

  engine::Handle<engine::AudioSource> audio_;
  engine::Handle<engine::Animator> handsAnim_;
  engine::Handle<engine::ParticleSystem> flash_;
};

struct UsingEffect {
  TARNEL_RECORD(UsingEffect)
  engine::Handle<engine::GameObject> EffectObject;  // template of the particle effect
  std::vector<std::string> EffectNameTag = std::vector<std::string>(10);  // material name fragments
  std::vector<engine::Handle<engine::GameObject>> EffectInt =
      std::vector<engine::Handle<engine::GameObject>>(10);  // the pool
  int EffectInUse = 0;
};

class Fireballs : public engine::Component {
  TARNEL_COMPONENT(Fireballs, engine::Component)

 public:
  std::vector<UsingEffect> AllEffects = std::vector<UsingEffect>(5);

  void EffectPlay(const engine::Vector3& where, int EffectType);
  void HitEffect(const engine::Vector3& Place, const std::string& MaterialName);
  // The aim scanner's hook: the effects of the level's main effect object.
  static void PlayHitEffect(const engine::Vector3& Place, const std::string& MaterialName);

  void Start() override;
};
