/*
 * Exposes a light's settings to scene files and holds its place in the render world through
 * listed_, joined in OnEnable and left in OnDisable, so a light is listed only while enabled.
 */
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
  t.Field("shadows", &Light::shadows);
}
TARNEL_IMPLEMENT(Light, "Light")

void Light::OnEnable() {
  listed_.Join(this);
}
void Light::OnDisable() {
  listed_.Leave();
}

}  // namespace engine
