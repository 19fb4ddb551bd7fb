#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ray.h"
#include "engine/render/RenderWorld.h"

namespace engine {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

// A view into the scene. Every enabled camera draws, lowest depth first; Camera::main() is the first
// enabled camera whose object is tagged "MainCamera". Screen points are pixels with the origin at the
// bottom left.
// The rays through many screen points of one camera as it stands: the view's tangent, size and pose are
// taken once, so a grid of rays costs a rotation and a normalise each.
class ScreenRays {
 public:
  ScreenRays() = default;
  explicit ScreenRays(const class Camera& camera);
  // The same ray Camera::ScreenPointToRay gives for these pixels.
  Ray At(const Vector2& pixels) const;

 private:
  Vector3 origin_{0};
  Quaternion rotation_{1, 0, 0, 0};
  float halfW_ = 0, halfH_ = 0, invW_ = 0, invH_ = 0, near_ = 0;
};

class Camera : public Component {
  TARNEL_COMPONENT(Camera, Component)

 public:
  float fieldOfView = 60;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  float depth = 0;
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1};

  static Camera* main();
  // Enabled cameras in the order they draw.
  static std::vector<Camera*> allCameras();

  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;

  // Ray from the near plane through a screen point (z ignored).
  Ray ScreenPointToRay(const Vector3& pixels) const;
  Ray ScreenPointToRay(const Vector2& pixels) const { return ScreenPointToRay(Vector3(pixels, 0)); }
  // Pixels (origin bottom left); z is the distance in front of the camera (negative behind it).
  Vector3 WorldToScreenPoint(const Vector3& world) const;

  // OpenGL-style matrices: the view looks down -z in its own space.
  Matrix4 worldToCameraMatrix() const;
  Matrix4 projectionMatrix() const;
  // fieldOfView, or the quality setting's for the main camera when that is set.
  float drawnFieldOfView() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  RenderWorld::Membership<Camera> listed_;
};

}  // namespace engine
