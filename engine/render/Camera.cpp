/*
 * Builds a camera's view and projection matrices and converts between screen pixels and the world.
 * Cameras join RenderWorld's list in OnEnable and leave it in OnDisable; main and allCameras
 * search that list. drawnFieldOfView feeds both the projection and ScreenRays, so rays through
 * pixels match the drawn picture.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Canvas.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderWorld.h"

namespace engine {

void Camera::Reflect(TypeBuilder<Camera>& t) {
  RegisterEnum<CameraClearFlags>("CameraClearFlags", {{"Skybox", CameraClearFlags::Skybox},
                                                      {"SolidColor", CameraClearFlags::SolidColor},
                                                      {"Depth", CameraClearFlags::Depth},
                                                      {"Nothing", CameraClearFlags::Nothing}});
  t.Field("fieldOfView", &Camera::fieldOfView);
  t.Property("drawnFieldOfView", &Camera::drawnFieldOfView);  // with the player's setting over it
  t.Field("nearClipPlane", &Camera::nearClipPlane);
  t.Field("farClipPlane", &Camera::farClipPlane);
  t.Field("depth", &Camera::depth);
  t.Field("clearFlags", &Camera::clearFlags);
  t.Field("backgroundColor", &Camera::backgroundColor);
}
TARNEL_IMPLEMENT(Camera, "Camera")

void Camera::OnEnable() {
  listed_.Join(this);
}
void Camera::OnDisable() {
  listed_.Leave();
}

Camera* Camera::main() {
  // Takes the first match in list order; depth plays no part here.
  for (Camera* c : RenderWorld::Cameras().items)
    if (c->isActiveAndEnabled() && c->gameObject()->CompareTag("MainCamera")) return c;
  // While a level wakes, cameras are not enabled yet; the hub still has to find its camera then.
  for (GameObject* go : GameObject::FindGameObjectsWithTag("MainCamera"))
    if (auto* c = go->GetComponent<Camera>(); c && c->enabled()) return c;
  return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> out;
  for (Camera* c : RenderWorld::Cameras().items)
    if (c->isActiveAndEnabled()) out.push_back(c);
  // The stable sort keeps cameras of equal depth in list order, so their drawing order does not
  // flicker.
  std::stable_sort(out.begin(), out.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return out;
}

int Camera::pixelWidth() const {
  // At least 1, since aspect and ScreenRays divide by these sizes.
  return std::max(1, Canvas::ScreenWidth());
}
int Camera::pixelHeight() const {
  return std::max(1, Canvas::ScreenHeight());
}
float Camera::aspect() const {
  return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

// The inverse placement takes world points into the camera's own space, then z is negated. For an
// unturned camera at (0, 0, 2), the point (0, 0, 7) becomes (0, 0, 5) and then (0, 0, -5).
Matrix4 Camera::worldToCameraMatrix() const {
  const Transform* t = transform();
  // Rigid placement only: a scaled camera object does not stretch the view.
  const Matrix4 placement = glm::translate(Matrix4(1), t->position()) * glm::mat4_cast(t->rotation());
  // Our space looks down +z; OpenGL's eye space looks down -z.
  return glm::scale(Matrix4(1), Vector3(1, 1, -1)) * glm::inverse(placement);
}

float Camera::drawnFieldOfView() const {
  const bool player = QualitySettings::Current().fieldOfView > 0 && gameObject()->CompareTag("MainCamera");
  // Clamps either source, because the tangent of half the angle is 0 at 0 degrees and blows up at
  // 180.
  return std::clamp(player ? QualitySettings::Current().fieldOfView : fieldOfView, 0.01f, 179.f);
}

Matrix4 Camera::projectionMatrix() const {
  const float n = std::max(nearClipPlane, 1e-4f);
  // Far must stay beyond near, or the projection would divide by zero.
  const float f = std::max(farClipPlane, n * 1.001f);
  return glm::perspective(glm::radians(drawnFieldOfView()), aspect(), n, f);
}

ScreenRays::ScreenRays(const Camera& camera)
    : origin_(camera.transform()->position()),
      rotation_(camera.transform()->rotation()),
      invW_(1.f / static_cast<float>(camera.pixelWidth())),
      invH_(1.f / static_cast<float>(camera.pixelHeight())),
      near_(camera.nearClipPlane) {
  // Half the view's height on the plane one unit ahead: 60 degrees gives about 0.577, and a 16:9
  // aspect makes halfW_ about 1.026.
  halfH_ = std::tan(glm::radians(camera.drawnFieldOfView()) * 0.5f);
  halfW_ = halfH_ * camera.aspect();
}

Ray ScreenRays::At(const Vector2& pixels) const {
  // Maps pixels to -1..1 across the screen: x = 960 of 1280 gives 0.5.
  const float nx = pixels.x * invW_ * 2.f - 1.f;
  const float ny = pixels.y * invH_ * 2.f - 1.f;
  const Vector3 local(nx * halfW_, ny * halfH_, 1.f);  // on the plane one unit ahead
  // Left unnormalised, this vector advances exactly one unit in depth, so scaling it by near_ puts
  // the origin on the near plane even for slanted rays.
  const Vector3 along = rotation_ * local;
  Ray r;
  r.direction = glm::normalize(along);
  r.origin = origin_ + along * near_;
  return r;
}

Ray Camera::ScreenPointToRay(const Vector3& pixels) const {
  return ScreenRays(*this).At(Vector2(pixels));
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  const Vector4 clip = projectionMatrix() * worldToCameraMatrix() * Vector4(world, 1);
  // Undoes only rotation and position, so z stays in world units whatever the object's scale.
  const Vector3 local = glm::inverse(transform()->rotation()) * (world - transform()->position());
  // w is 0 for points level with the camera, which have no place on the screen.
  if (std::abs(clip.w) < 1e-12f) return {0, 0, local.z};
  // Reverses the mapping in ScreenRays::At. Behind the camera w is negative and mirrors x and y,
  // so callers should check the sign of z first.
  const float x = (clip.x / clip.w + 1.f) * 0.5f * static_cast<float>(pixelWidth());
  const float y = (clip.y / clip.w + 1.f) * 0.5f * static_cast<float>(pixelHeight());
  return {x, y, local.z};
}

}  // namespace engine
