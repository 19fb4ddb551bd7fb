#pragma once
// A note, sign or label in the world: clicked (aimed at and interact, or tapped), it shows its story
// line on the message line.
#include "engine/core/Component.h"

class Notice : public engine::Component {
  TARNEL_COMPONENT(Notice, engine::Component)

 public:
  int TextLine = -1;  // story text line; -1 shows nothing

  void Click();
};
