#pragma once
// Asks the scene's banner component for an interstitial when the interface reaches a menu state: at most
// once per scene, and with the default behaviour only in every other scene. Never on touch devices.
#include "engine/core/Component.h"

enum class AdMode { Show1to2 = 0, ShowAlways = 1, OnceOnLevel = 2 };

class AdRandom : public engine::Component {
  TARNEL_COMPONENT(AdRandom, engine::Component)

 public:
  int ShowAtMenState = 0;
  engine::Handle<engine::GameObject> AdScript;  // the object carrying Pelora
  AdMode Behavior = AdMode::Show1to2;
  int RandomVal = 0;

  void AdShowInt();
  void Awake() override;
  void Update() override;
};
