#pragma once
// A button or knob elsewhere that works a door as if the door itself were clicked.
#include "engine/core/Component.h"

class RemoteOrKnob : public engine::Component {
  TARNEL_COMPONENT(RemoteOrKnob, engine::Component)

 public:
  engine::Handle<engine::GameObject> DoorObject;

  void Click();
};
