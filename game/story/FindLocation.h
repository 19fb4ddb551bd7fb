#pragma once
// A proximity trigger: fires once each time the player comes within TriggerDistance, calling a handler,
// starting a scene event or loading a level; it arms again once the player has left.
#include <string>

#include "engine/core/Component.h"

enum class ModeLoc { CallFunction = 0, LoadLevel = 1, CallEvent = 2 };

class FindLocation : public engine::Component {
  TARNEL_COMPONENT(FindLocation, engine::Component)

 public:
  ModeLoc Action = ModeLoc::CallFunction;
  float TriggerDistance = 5;
  engine::Handle<engine::GameObject> ObjectToCall;
  std::string CallMessege;  // handler name, or the level name with LoadLevel
  int DoorID = 0;           // exit point of the level loaded
  engine::Handle<engine::Transform> ThisTransform;
  float MDistance = 0;
  bool Trigger = false;

  void Start() override;
  void Update() override;
};
