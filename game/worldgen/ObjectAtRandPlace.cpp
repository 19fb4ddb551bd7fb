/*
 * Walks the objects from last to first in Start, draws a random marker index for each and copies
 * that marker's position, and its rotation if asked, onto the object. A flag per marker keeps two
 * objects off the same one.
 */
#include "game/worldgen/ObjectAtRandPlace.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "game/worldgen/RandomObject.h"

using namespace engine;

void ObjectAtRandPlace::Reflect(TypeBuilder<ObjectAtRandPlace>& t) {
  t.Field("PossiblePlaces", &ObjectAtRandPlace::PossiblePlaces);
  t.Field("PossibleObjects", &ObjectAtRandPlace::PossibleObjects);
  t.Field("UseRotation", &ObjectAtRandPlace::UseRotation);
}
TARNEL_IMPLEMENT(ObjectAtRandPlace, "ObjectAtRandPlace")

void ObjectAtRandPlace::Start() {
  Random::InitState(PlaceSeed(transform()->position()));
  const int markers = static_cast<int>(PossiblePlaces.size());
  if (markers == 0) return;
  AllIterations = static_cast<int>(PossibleObjects.size()) - 1;
  // 1001 rounds at most; whatever is left then stays where it is.
  for (; EndlessCicleProtection >= 0 && AllIterations >= 0; --EndlessCicleProtection) {
    GameObject* obj = PossibleObjects[static_cast<size_t>(AllIterations)].get();
    if (!obj) {
      --AllIterations;
      continue;
    }
    RandVal = Random::Range(0, markers - 1);
    // A taken marker costs a round but doesn't move AllIterations on.
    if (RandVal >= static_cast<int>(PlacedOfType.size()) || PlacedOfType[static_cast<size_t>(RandVal)])
      continue;  // taken (or beyond the flags): the same object tries again
    // The flag is set before the marker is looked up, so an empty marker entry is used up and the
    // same object draws again.
    PlacedOfType[static_cast<size_t>(RandVal)] = 1;
    GameObject* marker = PossiblePlaces[static_cast<size_t>(RandVal)].get();
    if (!marker) continue;
    obj->transform()->SetPosition(marker->transform()->position());
    if (UseRotation) obj->transform()->SetRotation(marker->transform()->rotation());
    --AllIterations;
  }
}
