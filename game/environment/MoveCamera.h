#pragma once
// Moves the main camera to a preset view for each menu state: gliding there, or at once.
#include <vector>

#include "engine/core/Component.h"

enum class CamMode { Smooth = 0, Jump = 1 };

struct CamPosition {
  TARNEL_RECORD(CamPosition)
  int MenState = 0;
  engine::Handle<engine::Transform> SetPosition;
};

class MoveCamera : public engine::Component {
  TARNEL_COMPONENT(MoveCamera, engine::Component)

 public:
  CamMode CameraMode = CamMode::Smooth;
  engine::Handle<engine::Transform> MainCamera;
  std::vector<CamPosition> CamPositions = std::vector<CamPosition>(10);

  void Start() override;
  void Update() override;
};
