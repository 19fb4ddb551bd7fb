#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/RenderWorld.h"

namespace engine {

enum class LightType { Spot, Directional, Point };

// A light for the forward pass: directional lights shine along the object's forward axis; point and
// spot lights fade to nothing at range; a spot light's cone is spotAngle degrees wide.
class Light : public Component {
  TARNEL_COMPONENT(Light, Component)

 public:
  LightType type = LightType::Point;  // scene field "lightType"
  Color color{1, 1, 1, 1};
  float intensity = 1;
  float range = 10;
  float spotAngle = 30;
  // Casts shadows (spot lights and one directional light; point lights ignore it).
  bool shadows = false;

  void OnEnable() override;
  void OnDisable() override;

 private:
  RenderWorld::Membership<Light> listed_;
};

}  // namespace engine
