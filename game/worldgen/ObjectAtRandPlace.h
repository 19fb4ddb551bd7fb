#pragma once
// Moves each of a set of objects to a different randomly chosen marker, seeded from the level seed and
// its own place. The last marker of the list is never drawn.
#include <array>
#include <vector>

#include "engine/core/Component.h"

class ObjectAtRandPlace : public engine::Component {
  TARNEL_COMPONENT(ObjectAtRandPlace, engine::Component)

 public:
  std::vector<engine::Handle<engine::GameObject>> PossiblePlaces =
      std::vector<engine::Handle<engine::GameObject>>(20);
  std::vector<engine::Handle<engine::GameObject>> PossibleObjects =
      std::vector<engine::Handle<engine::GameObject>>(20);
  bool UseRotation = false;

  std::array<int, 20> PlacedOfType{};
  int RandVal = 0;
  int AllIterations = 0;
  int EndlessCicleProtection = 1000;

  void Start() override;
};
