#pragma once
// The controls of the walk, shown in a corner of the screen until the player first moves; once they have
// moved, the levels that follow in the same run of the game do not show them again.
#include <string>

#include "engine/core/Component.h"

class ControlsHint : public engine::Component {
  TARNEL_COMPONENT(ControlsHint, engine::Component)

 public:
  bool shown = true;  // false once the player has moved
  static inline bool moved = false;  // the player has moved in this run of the game
  void Start() override;
  void Update() override;
  void OnGUI() override;
  // The lines as the corner shows them, with the keys the player has bound.
  static std::string Text();
};
