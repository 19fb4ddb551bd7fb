#pragma once
// Keeps its object only on the builds it is meant for: touch devices, the web player or the desktop.
#include "engine/core/Component.h"

class PlatformDependent : public engine::Component {
  TARNEL_COMPONENT(PlatformDependent, engine::Component)

 public:
  bool Android = true;  // both touch platforms
  bool Web = true;
  bool PC = true;
  bool TargetTrigger = true;

  void Awake() override;
};
