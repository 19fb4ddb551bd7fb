#pragma once
// Answers the inventory's item actions on the level's "Script" object: drinking and eating.
#include "engine/core/Component.h"

class CoreScripts : public engine::Component {
  TARNEL_COMPONENT(CoreScripts, engine::Component)

 public:
  // A full bottle gives 30 water (up to the maximum) and leaves an empty bottle.
  void DrinkWater();
  // A ration gives 30 food, up to the maximum.
  void EatFood();
};
