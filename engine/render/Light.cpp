#include "engine/render/Light.h"

#include "engine/render/RenderWorld.h"

namespace engine {

void Light::Reflect(TypeBuilder<Light>& t) {
  RegisterEnum<LightType>(
      "LightType",
      {{"Spot", LightType::Spot}, {"Directional", LightType::Directional}, {"Point", LightType::Point}});
  // "type" names the component itself in scene files.
  t.Field("lightType", &Light::type);
  t.Field("color", &Light::color);
  t.Field("intensity", &Light::intensity);
  t.Field("range", &Light::range);
  t.Field("spotAngle", &Light::spotAngle);
}
TARNEL_IMPLEMENT(Light, "Light")

Light::~Light() {
  RenderWorld::Lights().Remove(this);
}
void Light::OnEnable() {
  RenderWorld::Lights().Add(this);
}
void Light::OnDisable() {
  RenderWorld::Lights().Remove(this);
}

}  // namespace engine
