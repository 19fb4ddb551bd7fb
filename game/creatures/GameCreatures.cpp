/*
 * Calls StaticType on the creature, mover, possession and weapon types, then sets the scanner's
 * hit callback.
 */
#include "game/creatures/GameCreatures.h"

#include "game/creatures/Damage.h"
#include "game/creatures/Movers.h"
#include "game/creatures/NPCAndMonsterAI.h"
#include "game/creatures/Posession.h"
#include "game/creatures/Weapons.h"
#include "game/player/Interactor.h"

void RegisterGameCreaturesTypes() {
  Damager::StaticType();
  DamageTaker::StaticType();
  Destroyable::StaticType();
  NPCAndMonsterAI::StaticType();
  WayPoint::StaticType();
  Motion::StaticType();
  SimpleMoving::StaticType();
  PontAndClick::StaticType();
  GoPoint::StaticType();
  PossesionSt::StaticType();
  Posession::StaticType();
  AllWeapons::StaticType();
  WeaponCotrol::StaticType();
  UsingEffect::StaticType();
  Fireballs::StaticType();
  // PlayHitEffect looks up the main effect object at each hit, so the hook can be set before any
  // Fireballs has started.
  Interactor::HitEffect = &Fireballs::PlayHitEffect;
}
