/*
 * Picks one of three flags by the platform number in Awake and sets the object's active state from
 * it.
 */
#include "game/environment/PlatformDependent.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Platform.h"

using namespace engine;

void PlatformDependent::Reflect(TypeBuilder<PlatformDependent>& t) {
  t.Field("Android", &PlatformDependent::Android);
  t.Field("Web", &PlatformDependent::Web);
  t.Field("PC", &PlatformDependent::PC);
  t.Field("TargetTrigger", &PlatformDependent::TargetTrigger);
}
TARNEL_IMPLEMENT(PlatformDependent, "PlatformDependent")

void PlatformDependent::Awake() {
  // TargetTrigger is a result: whatever was stored in it is overwritten here. Platform numbers not
  // named fall under PC.
  switch (Platform::PlatformNumber()) {
    case Platform::Android:
    case Platform::Touch: TargetTrigger = Android; break;
    case Platform::WebPlayer: TargetTrigger = Web; break;
    default: TargetTrigger = PC; break;
  }
  gameObject()->SetActive(TargetTrigger);
}
