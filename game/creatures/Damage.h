#pragma once
// What connects hits to what is hit: an area of harm that hurts the player inside its box (a creature's
// claws, a fire, a trap), the forwarder on a creature's separate body, and breakable scenery.
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class ParticleSystem;
}
class NPCAndMonsterAI;

class Damager : public engine::Component {
  TARNEL_COMPONENT(Damager, engine::Component)

 public:
  engine::Vector3 Size{0, 0, 0};       // half extents of the harm box, along the object's own axes
  std::array<int, 2> Damage{1, 1};     // lower bound and exclusive upper bound of a hit (equal: that value)
  bool SplashAttack = false;           // a creature using a damager without splash strikes from 1 unit
  bool AttackEnebled = true;           // armed
  float CoolDown = 1;                  // seconds until the next hit may land
  int GetDamage = 1;                   // the last hit's damage

  static constexpr float kRhythm = 0.5f;  // seconds between hits while the player stays inside

  void Start() override;
  void Update() override;

 private:
  engine::Handle<engine::ParticleSystem> particles_;
};

// Sits on a creature's body when the body is an object of its own and hands the hits to the creature.
class DamageTaker : public engine::Component {
  TARNEL_COMPONENT(DamageTaker, engine::Component)

 public:
  engine::Handle<NPCAndMonsterAI> MonsterScript;

  void TakeDamage(float TakenDamage);
  void ReportDamage();
};

class Destroyable : public engine::Component {
  TARNEL_COMPONENT(Destroyable, engine::Component)

 public:
  int HP = 10;
  engine::Handle<engine::GameObject> DestrObject;  // the broken version, spawned where this stood

  void TakeDamage(int Dam);
  // Weapons send their damage as a number with a fraction; it counts rounded.
  void TakeHit(float Dam);
};
