#pragma once
// Hides one object in one play mode for good, or shows it only at one state of a main quest. Looks
// every 11th frame, starting with the first.
#include "engine/core/Component.h"

enum class ChO { PlayerRole = 0, MainQuest = 1 };

class HideOnCondition : public engine::Component {
  TARNEL_COMPONENT(HideOnCondition, engine::Component)

 public:
  ChO CheckValue = ChO::PlayerRole;
  int PlayerRole = 0;  // the play mode to hide in
  int Quest = 0;       // main quest index
  int StateOfQuest = 0;
  engine::Handle<engine::GameObject> Object;  // the own object when empty
  int Count = 0;                              // frames to the next look

  // Applies the condition once.
  void Proccess();

  void Start() override;
  void Update() override;
};
