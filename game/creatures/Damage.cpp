/*
 * Deals harm and receives it. A Damager tests its box once its cooldown has run out and sends the
 * damage as a message to the player objects it finds. On the receiving side, DamageTaker passes
 * hits on to its creature, while Destroyable counts them against its HP and swaps itself for a
 * broken version.
 */
#include "game/creatures/Damage.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/GearBox.h"
#include "game/core/MessageNames.h"
#include "game/creatures/NPCAndMonsterAI.h"

using namespace engine;

void Damager::Reflect(TypeBuilder<Damager>& t) {
  t.Field("Size", &Damager::Size);
  t.Field("Damage", &Damager::Damage);
  t.Field("SplashAttack", &Damager::SplashAttack);
  t.Field("AttackEnebled", &Damager::AttackEnebled);
  t.Field("CoolDown", &Damager::CoolDown);
  t.Field("GetDamage", &Damager::GetDamage);
}
TARNEL_IMPLEMENT(Damager, "Damager")

void Damager::Start() {
  AttackEnebled = true;
  particles_ = GetComponent<ParticleSystem>();
}

void Damager::Update() {
  ParticleSystem* ps = particles_.get();
  if (!AttackEnebled) {
    if (ps && ps->isPlaying()) ps->Stop();
    return;
  }
  if (ps && !ps->isPlaying()) ps->Play();
  // The frame that brings the cooldown to 0 still returns, so the box is tested on the next one at
  // the earliest.
  if (CoolDown > 0) {
    CoolDown -= Time::Current().deltaTime;
    return;
  }
  const std::vector<Collider*> found = Physics::OverlapBox(transform()->position(), Size, transform()->rotation());
  for (int i = static_cast<int>(found.size()) - 1; i >= 0; --i) {
    Collider* c = found[static_cast<size_t>(i)];
    if (!c->gameObject()->CompareTag("Player")) continue;
    GetDamage = GearBox::RandomRange(Damage[0], Damage[1]);
    // Set only when a player was hit: an empty box leaves the cooldown spent, and the test repeats
    // every frame until someone steps in.
    CoolDown = kRhythm;
    c->gameObject()->SendMessage(Msg::TakeDamage, GetDamage, false);
  }
}

void DamageTaker::Reflect(TypeBuilder<DamageTaker>& t) {
  t.Field("MonsterScript", &DamageTaker::MonsterScript);
  t.Handler("TakeDamage", &DamageTaker::TakeDamage);
  t.Handler("ReportDamage", &DamageTaker::ReportDamage);
}
TARNEL_IMPLEMENT(DamageTaker, "DamageTaker")

void DamageTaker::TakeDamage(float TakenDamage) {
  if (NPCAndMonsterAI* m = MonsterScript.get()) m->TakeDamage(TakenDamage);
}

void DamageTaker::ReportDamage() {
  if (NPCAndMonsterAI* m = MonsterScript.get()) m->ReportDamage();
}

void Destroyable::Reflect(TypeBuilder<Destroyable>& t) {
  t.Field("HP", &Destroyable::HP);
  t.Field("DestrObject", &Destroyable::DestrObject);
  // One message name gets two handlers, one for a whole amount and one for a fraction.
  t.Handler("TakeDamage", &Destroyable::TakeDamage);
  t.Handler("TakeDamage", &Destroyable::TakeHit);
}
TARNEL_IMPLEMENT(Destroyable, "Destroyable")

void Destroyable::TakeDamage(int Dam) {
  // The breaking hit switches the object off, so further hits are ignored and the broken version
  // is spawned once.
  if (!gameObject()->activeInHierarchy()) return;
  HP -= Dam;
  if (HP > 0) return;
  gameObject()->SetActive(false);
  if (GameObject* broken = DestrObject.get())
    Instantiate(broken, transform()->position(), transform()->rotation());
}

void Destroyable::TakeHit(float Dam) {
  // Halves go to the even number in the default rounding mode: 2.5 counts as 2, 3.5 as 4.
  TakeDamage(static_cast<int>(std::nearbyint(Dam)));
}
