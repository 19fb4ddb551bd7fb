#pragma once
// The controller of every creature and bystander. A ghost flies straight at its target; a real body turns
// smoothly, keeps to the ground with a downward ray and steps aside from obstacles with a forward ray.
// Its mood is one number, LiveEnergy: it drains while the player is near (or always, for hunters) and
// when the creature is hurt, and recovers with every blow it lands. HitPoints decide death, when the
// living body is swapped for the dead one. WayPoint puts a creature at a marker whenever it is enabled.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Animator;
class CharacterController;
class Transform;
}  // namespace engine

enum class Beh { Passive = 0, FollowPlayer = 1, Wandering = 2, AnnoyedWanderer = 3 };
enum class Bod { Ghost = 0, RealBody = 1 };
enum class DamM { None = 0, Any = 1 };  // None: hits only anger the creature
enum class AttackT { Kinetic = 0, Psy = 1 };
enum class Exist { All = 0, OnlyClosest = 1 };  // OnlyClosest: only the one nearest the player shows

class NPCAndMonsterAI : public engine::Component {
  TARNEL_COMPONENT(NPCAndMonsterAI, engine::Component)

 public:
  engine::Handle<engine::GameObject> MonsterBody;   // empty: this object is the body
  engine::Handle<engine::GameObject> DeadBody;
  engine::Handle<engine::GameObject> ObjectToCall;  // empty: the object named "Script"
  engine::Handle<engine::GameObject> Damager;       // delivers the blow instead of direct damage
  Bod BodyType = Bod::Ghost;
  Beh Behavior = Beh::Passive;
  DamM DamageMode = DamM::None;
  AttackT AttackType = AttackT::Kinetic;
  Exist ExistedMonsters = Exist::All;
  float AlarmRange = 10;
  float AttackRange = 2;
  float AttackCooldown = 1;
  float DamageMin = 1, DamageMax = 5;
  float Speed = 1;
  float Aggression = 1;
  float SizeVariation = 1;
  std::string DamageSound, AttackSound;  // clip names in the sound registry
  bool StillWhenSeen = false;
  bool CallOnDeath = false, CallOnDamage = false;
  int Experience = 0;  // what the player learns by putting it down, for the levels that count it
  engine::Handle<engine::Component> OptScript;  // a visibility component with an IsVisible flag

  // Run-time state.
  engine::Handle<engine::GameObject> ThisO;
  engine::Handle<engine::Transform> ThisT;
  engine::Vector3 ThisP{0, 0, 0};
  engine::Vector3 CurrentWaypoint{0, 0, 0};
  engine::Handle<engine::GameObject> TargetWaypoint;
  engine::Vector3 ProxyPoint{0, 0, 0};
  float ProxyDist = 0;
  float PlayerDist = 0, WaypointDist = 0;
  float AttackCD = 0, IdleCD = 0;
  bool AttackState = false;
  float Damage = 0;
  float OwnSizeY = 0;
  float SizeVariationT = 1;
  float NoFallTimer = 0, DownHitDistance = 0, FallSpeed = 0;
  float LiveEnergy = 100;
  float HitPoints = 100;
  float OwnSpeed = 0;
  bool Died = false;  // the death sequence has run
  engine::Handle<engine::CharacterController> CharControl;
  engine::Handle<engine::Animator> CharAnim;

  // The smallest player distance among OnlyClosest creatures in this frame.
  static inline float ClosestMonster = 10000;
  static constexpr float kNoClosest = 10000;
  static constexpr float kHuntBelow = 90;  // energy under which hunters attack

  void TakeDamage(float TakenDamage);
  void ReportDamage();
  void SetWaypoint(engine::GameObject* NewWaypoint) { TargetWaypoint = NewWaypoint; }
  float GetPlayerDist() const { return PlayerDist; }
  bool IsDead() const { return Died; }

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void LateUpdate() override;

 private:
  void DirectAttack();
  void WanderStep();
  void SetRandomWaypoint();
  engine::Vector3 GetWaypointCloseToPlayer();
  void AttackHandler();
  void AttackComplete();
  void OrientInSpace(float dt);
  void FollowGround(float dt);
  void DeathSequence();
  void SetAnimation();
  bool Visible() const;

  engine::Quaternion heading_{1, 0, 0, 0};
};

// A marker that a creature is put at whenever it is enabled.
class WayPoint : public engine::Component {
  TARNEL_COMPONENT(WayPoint, engine::Component)

 public:
  engine::Handle<engine::GameObject> AffectedNPC;

  void Awake() override;
};
