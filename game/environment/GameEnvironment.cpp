/*
 * Calls StaticType() on nine component classes, so that one call from outside registers the whole
 * group.
 */
#include "game/environment/GameEnvironment.h"

#include "game/environment/BlinkingLamp.h"
#include "game/environment/Compass.h"
#include "game/environment/MoveCamera.h"
#include "game/environment/Optimization.h"
#include "game/environment/PlatformDependent.h"
#include "game/environment/RegionControl.h"
#include "game/environment/SignText.h"
#include "game/environment/Sounds.h"
#include "game/environment/StepsSound.h"

// CamPosition, a record used inside MoveCamera, has no call of its own here; a further component
// would need its line added.
void RegisterGameEnvironmentTypes() {
  BlinkingLamp::StaticType();
  Compass::StaticType();
  MoveCamera::StaticType();
  Optimization::StaticType();
  PlatformDependent::StaticType();
  RegionControl::StaticType();
  SignText::StaticType();
  Sounds::StaticType();
  StepsSound::StaticType();
}
