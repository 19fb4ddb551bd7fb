/*
 * Repositions the object every frame, choosing the side separately for each axis from where the
 * object stands now.
 */
#include "game/story/Lock.h"

#include "engine/core/Transform.h"
#include "game/core/TarnelCore.h"

using namespace engine;

void Lock::Reflect(TypeBuilder<Lock>& t) {
  t.Field("ThisT", &Lock::ThisT);
  t.Field("InitZDist", &Lock::InitZDist);
  t.Field("InitXDist", &Lock::InitXDist);
}
TARNEL_IMPLEMENT(Lock, "Lock")

void Lock::Start() {
  ThisT = transform();
}

void Lock::Update() {
  Transform* player = TarnelCore::PlayerT.get();
  Transform* self = ThisT ? ThisT.get() : transform();
  if (!player) return;
  const Vector3 p = player->position();
  Vector3 at = self->position();
  // With the player at 10 and InitZDist 3, an object at 12 goes to 13 and one at 8 goes to 7.
  at.z = at.z > p.z ? p.z + InitZDist : p.z - InitZDist;
  at.x = at.x > p.x ? p.x + InitXDist : p.x - InitXDist;
  self->SetPosition(at);
}
