/*
 * Keeps the record of fog, ambient light and sky in the engine context and makes its fields
 * reachable by name through the type registry.
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/EngineContext.h"
#include "engine/render/Material.h"

namespace engine {

void RenderSettings::Reflect(TypeBuilder<RenderSettings>& t) {
  // Gives the fog modes their names, so that fogMode can be written as text.
  RegisterEnum<FogMode>("FogMode", {{"Linear", FogMode::Linear},
                                    {"Exponential", FogMode::Exponential},
                                    {"ExponentialSquared", FogMode::ExponentialSquared}});
  t.Static("fog", &RenderSettings::Current, &RenderSettings::fog);
  t.Static("fogMode", &RenderSettings::Current, &RenderSettings::fogMode);
  t.Static("fogColor", &RenderSettings::Current, &RenderSettings::fogColor);
  t.Static("fogStartDistance", &RenderSettings::Current, &RenderSettings::fogStartDistance);
  t.Static("fogEndDistance", &RenderSettings::Current, &RenderSettings::fogEndDistance);
  t.Static("fogDensity", &RenderSettings::Current, &RenderSettings::fogDensity);
  t.Static("ambientLight", &RenderSettings::Current, &RenderSettings::ambientLight);
  t.Static("ambientIntensity", &RenderSettings::Current, &RenderSettings::ambientIntensity);
  t.Static("skybox", &RenderSettings::Current, &RenderSettings::skybox);
}
TARNEL_IMPLEMENT(RenderSettings, "RenderSettings")

RenderSettings& RenderSettings::Current() {
  return EngineContext::Get<RenderSettings>(StateLayer::Render);
}

void RenderSettings::ResetDefaults() {
  // Assigns over the existing record, so references taken from Current stay valid. The old skybox
  // pointer is released, which frees the material if nothing else holds it.
  Current() = RenderSettings();
}

}  // namespace engine
