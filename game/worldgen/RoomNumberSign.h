#pragma once
// Shows a room's number, given by the corridor generator's "Refresh", on the text meshes below it.
#include "engine/core/Component.h"

class RoomNumberSign : public engine::Component {
  TARNEL_COMPONENT(RoomNumberSign, engine::Component)

 public:
  int Number = 0;
  void Refresh(int n);
};
