#pragma once
// Keeps an object at a fixed horizontal offset from the player, on whichever side of the player it is;
// its height stays.
#include "engine/core/Component.h"

class Lock : public engine::Component {
  TARNEL_COMPONENT(Lock, engine::Component)

 public:
  engine::Handle<engine::Transform> ThisT;
  float InitZDist = 0;
  float InitXDist = 0;

  void Start() override;
  void Update() override;
};
