#include "engine/render/RenderSettings.h"

#include "engine/render/Material.h"

namespace engine {

void RenderSettings::Reflect(TypeBuilder<RenderSettings>& t) {
  RegisterEnum<FogMode>("FogMode", {{"Linear", FogMode::Linear},
                                    {"Exponential", FogMode::Exponential},
                                    {"ExponentialSquared", FogMode::ExponentialSquared}});
  t.Static("fog", &RenderSettings::fog);
  t.Static("fogMode", &RenderSettings::fogMode);
  t.Static("fogColor", &RenderSettings::fogColor);
  t.Static("fogStartDistance", &RenderSettings::fogStartDistance);
  t.Static("fogEndDistance", &RenderSettings::fogEndDistance);
  t.Static("fogDensity", &RenderSettings::fogDensity);
  t.Static("ambientLight", &RenderSettings::ambientLight);
  t.Static("ambientIntensity", &RenderSettings::ambientIntensity);
  t.Static("skybox", &RenderSettings::skybox);
}
TARNEL_IMPLEMENT(RenderSettings, "RenderSettings")

void RenderSettings::ResetDefaults() {
  fog = false;
  fogMode = FogMode::Linear;
  fogColor = Color(0.5f, 0.5f, 0.5f, 1);
  fogStartDistance = 0;
  fogEndDistance = 300;
  fogDensity = 0.01f;
  ambientLight = Color(0.21f, 0.23f, 0.26f, 1);
  ambientIntensity = 1;
  skybox.reset();
}

}  // namespace engine
