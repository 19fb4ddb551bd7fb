#pragma once
// A sign in the level: its text mesh shows a story line in the player's language, switched with it.
#include "engine/core/Component.h"

class SignText : public engine::Component {
  TARNEL_COMPONENT(SignText, engine::Component)

 public:
  int TextLine = -1;
  void Start() override;
  void Update() override;
};
