#include "game/environment/GameEnvironment.h"

#include "game/environment/Sounds.h"
#include "game/environment/StepsSound.h"

void RegisterGameEnvironmentTypes() {
  Sounds::StaticType();
  StepsSound::StaticType();
}
