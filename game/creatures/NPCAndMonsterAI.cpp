/*
 * Runs one creature from its set-up to its death. Awake settles which object is the body, its size
 * and its helpers; each Update then measures the player's distance, lets Behavior choose a
 * waypoint, a speed or an attack, and ends in OrientInSpace, which turns and moves the body.
 * AttackCD and IdleCD hold the body in place while they run. OnlyClosest creatures share
 * ClosestMonster: their Updates lower it and LateUpdate compares against it, so all Updates must
 * come before the first LateUpdate. Once HitPoints are gone, Update does nothing but call
 * DeathSequence, which acts once.
 */
#include "game/creatures/NPCAndMonsterAI.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/render/Animator.h"
#include "game/core/GameStat.h"
#include "game/core/GearBox.h"
#include "game/core/MessageNames.h"
#include "game/core/TarnelCore.h"
#include "game/creatures/Damage.h"
#include "game/environment/Sounds.h"

using namespace engine;

void NPCAndMonsterAI::Reflect(TypeBuilder<NPCAndMonsterAI>& t) {
  RegisterEnum<Beh>("Beh", {{"Passive", Beh::Passive},
                            {"FollowPlayer", Beh::FollowPlayer},
                            {"Wandering", Beh::Wandering},
                            {"AnnoyedWanderer", Beh::AnnoyedWanderer}});
  RegisterEnum<Bod>("Bod", {{"Ghost", Bod::Ghost}, {"RealBody", Bod::RealBody}});
  RegisterEnum<DamM>("DamM", {{"None", DamM::None}, {"Any", DamM::Any}});
  RegisterEnum<AttackT>("AttackT", {{"Kinetic", AttackT::Kinetic}, {"Psy", AttackT::Psy}});
  RegisterEnum<Exist>("Exist", {{"All", Exist::All}, {"OnlyClosest", Exist::OnlyClosest}});
  t.Field("MonsterBody", &NPCAndMonsterAI::MonsterBody);
  t.Field("DeadBody", &NPCAndMonsterAI::DeadBody);
  t.Field("ObjectToCall", &NPCAndMonsterAI::ObjectToCall);
  t.Field("Damager", &NPCAndMonsterAI::Damager);
  t.Field("BodyType", &NPCAndMonsterAI::BodyType);
  t.Field("Behavior", &NPCAndMonsterAI::Behavior);
  t.Field("DamageMode", &NPCAndMonsterAI::DamageMode);
  t.Field("AttackType", &NPCAndMonsterAI::AttackType);
  t.Field("ExistedMonsters", &NPCAndMonsterAI::ExistedMonsters);
  t.Field("AlarmRange", &NPCAndMonsterAI::AlarmRange);
  t.Field("AttackRange", &NPCAndMonsterAI::AttackRange);
  t.Field("AttackCooldown", &NPCAndMonsterAI::AttackCooldown);
  t.Field("DamageMin", &NPCAndMonsterAI::DamageMin);
  t.Field("DamageMax", &NPCAndMonsterAI::DamageMax);
  t.Field("Speed", &NPCAndMonsterAI::Speed);
  t.Field("Aggression", &NPCAndMonsterAI::Aggression);
  t.Field("SizeVariation", &NPCAndMonsterAI::SizeVariation);
  t.Field("DamageSound", &NPCAndMonsterAI::DamageSound);
  t.Field("AttackSound", &NPCAndMonsterAI::AttackSound);
  t.Field("StillWhenSeen", &NPCAndMonsterAI::StillWhenSeen);
  t.Field("CallOnDeath", &NPCAndMonsterAI::CallOnDeath);
  t.Field("CallOnDamage", &NPCAndMonsterAI::CallOnDamage);
  t.Field("Experience", &NPCAndMonsterAI::Experience);
  t.Field("OptScript", &NPCAndMonsterAI::OptScript);
  t.Field("TargetWaypoint", &NPCAndMonsterAI::TargetWaypoint);
  t.Field("LiveEnergy", &NPCAndMonsterAI::LiveEnergy);
  t.Field("HitPoints", &NPCAndMonsterAI::HitPoints);
  t.Property("PlayerDist", &NPCAndMonsterAI::GetPlayerDist);
  t.Property("IsDead", &NPCAndMonsterAI::IsDead);
  t.Static("ClosestMonster", &NPCAndMonsterAI::ClosestMonster);
  t.Handler("TakeDamage", &NPCAndMonsterAI::TakeDamage);
  t.Handler("ReportDamage", &NPCAndMonsterAI::ReportDamage);
  t.Handler("SetWaypoint", &NPCAndMonsterAI::SetWaypoint);
}
TARNEL_IMPLEMENT(NPCAndMonsterAI, "NPCAndMonsterAI")

namespace {
int Trunc(float v) { return static_cast<int>(v); }  // towards zero
}  // namespace

void NPCAndMonsterAI::Awake() {
  ::Damager* damager = Damager ? Damager->GetComponent<::Damager>() : nullptr;
  // Replaces whatever AttackRange was set: a damager that does not splash has to be within one
  // unit.
  if (damager && !damager->SplashAttack) AttackRange = 1;
  // The seed joins the instance id and the level seed, so the same pair gives the same size again.
  // Creatures with a size spread also begin with their attack cooldown running.
  if (SizeVariation > 1) {
    AttackCD = AttackCooldown;
    Random::InitState(gameObject()->GetInstanceID() * GameStat::LevelSeed);
    SizeVariationT = Random::Range(1.f, SizeVariation);
  }
  // The dead body gets the same scale factor as the living one, so the swap at death does not
  // change the creature's size.
  if (GameObject* dead = DeadBody.get()) {
    dead->transform()->SetLocalScale(dead->transform()->localScale() * SizeVariationT);
    dead->SetActive(false);
  }
  GameObject* body = MonsterBody ? MonsterBody.get() : gameObject();
  // A body on a separate object needs a DamageTaker that points back at this script; one that is
  // already there is left as it is.
  if (body != gameObject() && !body->GetComponent<DamageTaker>())
    body->AddComponent<DamageTaker>()->MonsterScript = this;
  ThisO = body;
  ThisT = body->transform();
  ThisP = ThisT->position();
  if (!ObjectToCall) ObjectToCall = GameObject::Find("Script");
  ThisT->SetLocalScale(ThisT->localScale() * SizeVariationT);
  if (auto* cc = body->GetComponent<CharacterController>()) {
    CharControl = cc;
    // Half the height of the controller's box, the unit in which FollowGround judges its distance
    // to the ground.
    OwnSizeY = cc->bounds().extents.y;
  }
  CharAnim = body->GetComponent<Animator>() ? body->GetComponent<Animator>()
                                            : body->GetComponentInChildren<Animator>(true);
  // Without this a body that has no direction to its waypoint yet would be turned toward the
  // identity rotation.
  heading_ = ThisT->rotation();
}

// Relies on Awake having set ThisT. SetWaypoint only stores a marker, so a marker given to an
// enabled creature takes effect the next time it is enabled.
void NPCAndMonsterAI::OnEnable() {
  if (GameObject* w = TargetWaypoint.get()) ThisT->SetPosition(w->transform()->position());
}

void NPCAndMonsterAI::Update() {
  const float dt = Time::Current().deltaTime;
  // Reseeded every frame from the level seed and last frame's position in whole units: seed 7 at
  // (3.8, 0, -2.5) gives 7 + 3 + 0 - 2 = 8. A creature standing still therefore starts each frame
  // from the same random state.
  Random::InitState(GameStat::LevelSeed + Trunc(ThisP.x) + Trunc(ThisP.y) + Trunc(ThisP.z));
  if (HitPoints <= 0) {
    DeathSequence();
    return;
  }
  // AttackState and the damager's flag stay on while the cooldown runs and are cleared in the
  // first Update that finds it used up.
  if (AttackCD > 0) {
    AttackCD -= dt;
  } else {
    AttackState = false;
    if (::Damager* d = Damager ? Damager->GetComponent<::Damager>() : nullptr) d->AttackEnebled = false;
  }
  if (IdleCD > 0) IdleCD -= dt;
  const Vector3 body = ThisT->position();
  PlayerDist = Math::Distance(body, TarnelCore::PlayerP);
  ThisP = body;
  if (ExistedMonsters == Exist::OnlyClosest && PlayerDist < ClosestMonster) ClosestMonster = PlayerDist;

  switch (Behavior) {
    // Energy drains only while the player is within AlarmRange. At Aggression 1 a fresh creature
    // goes from 100 to the hunting limit of 90 in about ten seconds, or sooner if it is hurt.
    case Beh::AnnoyedWanderer:
      if (PlayerDist < AlarmRange) LiveEnergy -= Aggression * dt;
      if (LiveEnergy < kHuntBelow)
        DirectAttack();
      else
        WanderStep();
      break;
    // Never strikes. Refilling the cooldown every frame holds the body still, and the waypoint
    // makes it face the player.
    case Beh::Passive:
      if (PlayerDist < AttackRange) {
        AttackCD = AttackCooldown;
        CurrentWaypoint = TarnelCore::PlayerP;
      }
      break;
    // Drains at any distance. With StillWhenSeen the energy is ignored, and being seen alone
    // decides between freezing and hunting.
    case Beh::FollowPlayer:
      LiveEnergy -= Aggression * dt;
      if (StillWhenSeen) {
        if (Visible())
          OwnSpeed = 0;
        else
          DirectAttack();
      } else if (LiveEnergy < kHuntBelow) {
        DirectAttack();
      } else {
        OwnSpeed = 0;
      }
      break;
    case Beh::Wandering:
      LiveEnergy -= Aggression * dt;
      if (!AttackState) WanderStep();
      if (PlayerDist < AttackRange) {
        // A blow of 4 adds 20 energy, so at Aggression 1 about twenty seconds pass before the next
        // strike. Until then the creature stops and faces the player.
        if (LiveEnergy < 100) {
          AttackHandler();
        } else {
          OwnSpeed = 0;
          CurrentWaypoint = TarnelCore::PlayerP;
        }
      }
      break;
  }
  if (BodyType == Bod::RealBody) CurrentWaypoint.y = ThisP.y;
  // WanderStep reads this value in the next frame. It starts at zero, so a new wanderer picks a
  // waypoint at once instead of heading for the world origin.
  WaypointDist = Math::Distance(ThisT->position(), CurrentWaypoint);
  OrientInSpace(dt);
}

void NPCAndMonsterAI::LateUpdate() {
  if (ExistedMonsters != Exist::OnlyClosest || Died || !ThisO) return;
  // Exact equality works because ClosestMonster is a copy of one creature's PlayerDist. With
  // distances 12 and 7 the creature at 7 is shown and the other hidden. The winner resets the
  // minimum; otherwise an old, smaller value would match nobody once the creatures move away. On a
  // tie the first to get here wins.
  if (PlayerDist == ClosestMonster) {
    ThisO->SetActive(true);
    ClosestMonster = kNoClosest;
  } else {
    ThisO->SetActive(false);
  }
}

// Reads the flag by name through reflection, so the visibility component's class need not be known
// here. A missing script or field counts as unseen, which lets a StillWhenSeen creature hunt.
bool NPCAndMonsterAI::Visible() const {
  Component* c = OptScript.get();
  if (!c) return false;
  const FieldInfo* f = c->GetType().FindField("IsVisible");
  if (!f || f->IsProperty()) return false;
  return f->codec->Write(f->Resolve(c)) == true;
}

void NPCAndMonsterAI::DirectAttack() {
  // Out of alarm range neither waypoint nor speed is touched, so the body keeps those it had.
  if (PlayerDist >= AlarmRange) return;
  CurrentWaypoint = TarnelCore::PlayerP;
  // The distance to the player now, not to whatever the waypoint was last frame: a creature that has
  // just turned to hunt would otherwise strike from where it stands.
  if (BodyType == Bod::RealBody) CurrentWaypoint.y = ThisP.y;
  WaypointDist = Math::Distance(ThisT->position(), CurrentWaypoint);
  // OwnSpeed is the distance for one frame, not a rate: Speed 2 in a 0.02 s frame gives 0.04
  // units.
  if (WaypointDist <= AttackRange)
    AttackHandler();
  else
    OwnSpeed = Speed * Time::Current().deltaTime;
}

void NPCAndMonsterAI::WanderStep() {
  if (AttackCD > 0 || IdleCD > 0) return;
  if (WaypointDist > 1) {
    OwnSpeed = Speed * Time::Current().deltaTime;
    return;
  }
  OwnSpeed = 0;
  // Only the Wandering behaviour can reach the second choice, since an AnnoyedWanderer hunts below
  // 90. A tired wanderer thus drifts toward the player.
  if (LiveEnergy > 50)
    SetRandomWaypoint();
  else
    CurrentWaypoint = GetWaypointCloseToPlayer();
}

void NPCAndMonsterAI::SetRandomWaypoint() {
  // The position is cut to whole units first: from x = 3.8 the draw runs from -17 to 23.
  const int x = GearBox::RandomRange(Trunc(ThisP.x) - 20, Trunc(ThisP.x) + 20);
  const int z = GearBox::RandomRange(Trunc(ThisP.z) - 20, Trunc(ThisP.z) + 20);
  CurrentWaypoint = Vector3(static_cast<float>(x), ThisP.y, static_cast<float>(z));
}

Vector3 NPCAndMonsterAI::GetWaypointCloseToPlayer() {
  ProxyDist = Math::Distance(ThisP, TarnelCore::PlayerP);
  // From one unit away or more the mix lands on the player's own position; at 0.5 it lies halfway.
  // The point is then scattered by up to 3 units in x and z.
  ProxyPoint = glm::mix(ThisT->position(), TarnelCore::PlayerP, std::min(ProxyDist, 1.f));
  const float x = Random::Range(ProxyPoint.x - 3, ProxyPoint.x + 3);
  const float z = Random::Range(ProxyPoint.z - 3, ProxyPoint.z + 3);
  return Vector3(x, ProxyPoint.y, z);
}

void NPCAndMonsterAI::AttackHandler() {
  if (AttackCD > 0) return;
  // Set before the sight check, so a real body that cannot see the player still waits a full
  // cooldown before it tries again.
  AttackCD = AttackCooldown;
  // Round to nearest, halves to the even neighbour (the default rounding mode).
  Damage = std::nearbyint(Random::Range(DamageMin, DamageMax));
  if (BodyType == Bod::RealBody) {
    GameObject* player = TarnelCore::Player.get();
    if (!player || !GearBox::CheckVisibility(ThisO.get(), player)) return;
    const Vector3 p = player->transform()->position();
    // Aims at the player's x and z at the body's own height, which keeps it upright. heading_
    // follows, so OrientInSpace does not turn the body back when it finds no new direction.
    ThisT->LookAt(Vector3(p.x, ThisT->position().y, p.z));
    heading_ = ThisT->rotation();
  }
  AttackComplete();
}

void NPCAndMonsterAI::AttackComplete() {
  if (!AttackSound.empty()) Sounds::PlaySound(AttackSound, ThisT->position());
  AttackCD = AttackCooldown;
  // The energy is gained when the blow is launched, whether or not a damager goes on to hit
  // anything.
  LiveEnergy += 5 * Damage;
  AttackState = true;
  ::Damager* damager = Damager ? Damager->GetComponent<::Damager>() : nullptr;
  if (damager)
    damager->AttackEnebled = true;
  else
    GameStat::DamagePlayer(Damage, AttackType == AttackT::Kinetic ? 0 : 1);
}

void NPCAndMonsterAI::OrientInSpace(float dt) {
  Transform* t = ThisT.get();
  if (BodyType == Bod::RealBody) {
    const Vector3 dir(CurrentWaypoint.x - ThisP.x, 0, CurrentWaypoint.z - ThisP.z);
    // With the waypoint exactly underfoot there is no direction to normalize, so the last heading
    // stays.
    if (glm::dot(dir, dir) > 0) heading_ = glm::quatLookAtLH(glm::normalize(dir), Vector3(0, 1, 0));
    t->SetRotation(glm::slerp(t->rotation(), heading_, std::clamp(dt * Speed, 0.f, 1.f)));
    FollowGround(dt);
  } else if (Math::Distance(t->position(), CurrentWaypoint) > 1e-4f) {
    t->LookAt(CurrentWaypoint);
  }
  SetAnimation();
  // Steps along the current facing rather than straight at the waypoint, so a body that is still
  // turning walks a curve.
  if (AttackCD <= 0 && IdleCD <= 0) t->SetPosition(t->position() + t->forward() * OwnSpeed);
}

// The rays start from the controller's box: the ground ray at its centre, so that a body at rest
// stands with the bottom of its box on the ground, and the obstacle ray halfway down to the feet.
// A real body without a controller has no box and so no rays: it turns and walks at its height.
void NPCAndMonsterAI::FollowGround(float dt) {
  CharacterController* cc = CharControl.get();
  if (!cc) return;
  Transform* t = ThisT.get();
  // The body's own controller must be off or the rays could hit it. Keep any new exit from this
  // method behind the line that turns it on again.
  cc->SetEnabled(false);
  const Vector3 centre = cc->bounds().center;
  const Vector3 realCenter = centre;
  const Vector3 lowerPart(centre.x, centre.y - OwnSizeY / 2, centre.z);
  RaycastHit hit;
  // Anything but the player within 2 units ahead sends the body elsewhere after a second's pause.
  // The IdleCD test stops it from drawing a new waypoint in every frame of that pause.
  if (Physics::Raycast(lowerPart, t->forward(), hit, 2) && !hit.gameObject()->CompareTag("Player") &&
      IdleCD <= 0) {
    IdleCD = 1;
    SetRandomWaypoint();
  }
  const Vector3 down = -t->up();
  if (Physics::Raycast(realCenter, down, hit, 2 * OwnSizeY)) {
    DownHitDistance = hit.distance;
    // With a half-height of 1, a ground distance of 1.3 sinks the body at 0.2 units per second,
    // 0.9 lifts it at the same rate, and 1 to 1.1 counts as standing. Standing starts a
    // half-second rest without vertical movement, which prevents jitter around the limits.
    if (NoFallTimer >= 0) {
      NoFallTimer -= dt;
      FallSpeed = 0;
    } else if (DownHitDistance > 1.1f * OwnSizeY) {
      FallSpeed = 0.2f;
    } else if (DownHitDistance < OwnSizeY) {
      FallSpeed = -0.2f;
    } else {
      NoFallTimer = 0.5f;
    }
  } else {
    // Marks that no ground lies within reach of the ray. The body falls at 1 unit per second once
    // the rest has run out.
    DownHitDistance = -1;
    if (NoFallTimer >= 0) {
      NoFallTimer -= dt;
      FallSpeed = 0;
    } else {
      FallSpeed = 1;
    }
  }
  t->SetPosition(t->position() + down * (FallSpeed * dt));
  cc->SetEnabled(true);
}

void NPCAndMonsterAI::SetAnimation() {
  Animator* a = CharAnim.get();
  if (!a) return;
  a->SetBool("Attack", AttackState);
  a->SetFloat("HP", HitPoints);
  // Uses the same timers as OrientInSpace, because OwnSpeed can still hold a value while the body
  // is being held in place.
  a->SetFloat("Speed", AttackCD > 0 || IdleCD > 0 ? 0 : OwnSpeed);
}

void NPCAndMonsterAI::TakeDamage(float TakenDamage) {
  if (CallOnDamage) ReportDamage();
  // Drained in either damage mode: a hit of 15 takes a fresh creature to 85, below the hunting
  // limit. Death is left to the next Update.
  LiveEnergy -= TakenDamage;
  if (DamageMode == DamM::Any) HitPoints -= TakenDamage;
  if (!DamageSound.empty()) Sounds::PlaySound(DamageSound, ThisT->position());
}

void NPCAndMonsterAI::ReportDamage() {
  if (GameObject* call = ObjectToCall.get()) call->SendMessage(Msg::Damaged, ThisO->name(), false);
}

void NPCAndMonsterAI::DeathSequence() {
  if (Died) return;
  // Update calls this every frame after death; the flag keeps the experience and the message from
  // being given twice, and keeps LateUpdate from showing the body again.
  Died = true;
  GameStat::CurrentExp += Experience;
  if (CharacterController* cc = CharControl.get()) cc->SetEnabled(false);
  SetAnimation();
  if (GameObject* call = ObjectToCall.get(); call && CallOnDeath)
    call->SendMessage(Msg::Dead, ThisO->name(), false);
  if (GameObject* dead = DeadBody.get()) {
    dead->transform()->SetPositionAndRotation(ThisT->position(), ThisT->rotation());
    dead->SetActive(true);
  }
  // Only a separate body is hidden. When the script's own object is the body it stays, with its
  // controller off and the animator told its last HP.
  if (GameObject* body = MonsterBody.get()) body->SetActive(false);
}

void WayPoint::Reflect(TypeBuilder<WayPoint>& t) { t.Field("AffectedNPC", &WayPoint::AffectedNPC); }
TARNEL_IMPLEMENT(WayPoint, "WayPoint")

void WayPoint::Awake() {
  // Only hands over the marker; the creature moves there in its own OnEnable.
  if (GameObject* npc = AffectedNPC.get())
    if (auto* ai = npc->GetComponent<NPCAndMonsterAI>()) ai->TargetWaypoint = gameObject();
}
