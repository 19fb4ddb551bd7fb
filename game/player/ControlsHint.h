#pragma once
// The controls of the walk, shown in a corner of the screen until the player first moves.
#include <string>

#include "engine/core/Component.h"

class ControlsHint : public engine::Component {
  TARNEL_COMPONENT(ControlsHint, engine::Component)

 public:
  bool shown = true;  // false once the player has moved
  void Update() override;
  void OnGUI() override;
  // The lines as the corner shows them, with the keys the player has bound.
  static std::string Text();
};
