#pragma once
// Shows the current, next and previous entries of a menu selection at three stands while its menu
// state is open.
#include <array>
#include <vector>

#include "engine/core/Component.h"

class Carousel : public engine::Component {
  TARNEL_COMPONENT(Carousel, engine::Component)

 public:
  int ShowAtMenState = 0;
  std::array<engine::Handle<engine::GameObject>, 3> Places;  // current, next, previous
  std::vector<engine::Handle<engine::GameObject>> Items = std::vector<engine::Handle<engine::GameObject>>(10);
  std::vector<engine::Handle<engine::GameObject>> GeneratedItems =
      std::vector<engine::Handle<engine::GameObject>>(10);
  std::vector<engine::Handle<engine::GameObject>> DependentItems =
      std::vector<engine::Handle<engine::GameObject>>(10);

  void Start() override;
  void Update() override;
  void Change(int Val);
};
