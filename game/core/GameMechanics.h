#pragma once
// Runs the levelling rule every frame in the levels that use experience.
#include "engine/core/Component.h"

class GameMechanics : public engine::Component {
  TARNEL_COMPONENT(GameMechanics, engine::Component)

 public:
  bool Leveling = false;
  void Update() override;
};
