#include "game/environment/GameEnvironment.h"

#include "game/environment/SignText.h"
#include "game/environment/Sounds.h"
#include "game/environment/StepsSound.h"

void RegisterGameEnvironmentTypes() {
  SignText::StaticType();
  Sounds::StaticType();
  StepsSound::StaticType();
}
