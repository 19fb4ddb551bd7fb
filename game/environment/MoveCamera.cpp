/*
 * Matches the game's current menu state against a list of preset views every frame and moves the
 * camera's transform to the matching one. Start takes the main camera; if there is none and
 * MainCamera is empty, Update does nothing.
 */
#include "game/environment/MoveCamera.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/core/GameStat.h"

using namespace engine;

void CamPosition::Reflect(TypeBuilder<CamPosition>& t) {
  t.Field("MenState", &CamPosition::MenState);
  t.Field("SetPosition", &CamPosition::SetPosition);
}
TARNEL_IMPLEMENT(CamPosition, "CamPosition")

void MoveCamera::Reflect(TypeBuilder<MoveCamera>& t) {
  RegisterEnum<CamMode>("CamMode", {{"Smooth", CamMode::Smooth}, {"Jump", CamMode::Jump}});
  t.Field("CameraMode", &MoveCamera::CameraMode);
  t.Field("MainCamera", &MoveCamera::MainCamera);
  t.Field("CamPositions", &MoveCamera::CamPositions);
}
TARNEL_IMPLEMENT(MoveCamera, "MoveCamera")

void MoveCamera::Start() {
  if (Camera* cam = Camera::main()) MainCamera = cam->transform();
}

void MoveCamera::Update() {
  Transform* cam = MainCamera.get();
  if (!cam) return;
  // Each frame covers this share of the remaining way: at 60 frames a second about 37% of the gap
  // is left after one second. The upper limit makes a frame longer than a second land on the
  // target instead of overshooting.
  const float t = std::clamp(Time::Current().deltaTime, 0.f, 1.f);
  for (int i = static_cast<int>(CamPositions.size()) - 1; i >= 0; --i) {
    const CamPosition& entry = CamPositions[static_cast<size_t>(i)];
    Transform* to = entry.SetPosition.get();
    // Unfilled entries have MenState 0 and no transform, so the null test keeps them from matching
    // state 0.
    if (entry.MenState != GameStat::MenState || !to) continue;
    if (CameraMode == CamMode::Smooth) {
      const Vector3 p = cam->position();
      const Quaternion a = cam->rotation(), b = to->rotation();
      const Quaternion blend(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t,
                             a.z + (b.z - a.z) * t);
      // Blending the four components shortens the quaternion, to about 0.92 halfway between views
      // 90 degrees apart, so it must be normalized to remain a rotation.
      cam->SetPositionAndRotation(p + (to->position() - p) * t, glm::normalize(blend));
    } else if (cam->position() != to->position()) {
      cam->SetPositionAndRotation(to->position(), to->rotation());
    }
  }
}
