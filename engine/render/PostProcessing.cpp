/*
 * Registers the colour grade and vignette fields under string names, so that code working through
 * the type registry can reach them by name.
 */
#include "engine/render/PostProcessing.h"

namespace engine {

void PostProcessing::Reflect(TypeBuilder<PostProcessing>& t) {
  t.Field("exposure", &PostProcessing::exposure);
  t.Field("contrast", &PostProcessing::contrast);
  t.Field("saturation", &PostProcessing::saturation);
  t.Field("tint", &PostProcessing::tint);
  t.Field("vignette", &PostProcessing::vignette);
  t.Field("vignetteColor", &PostProcessing::vignetteColor);
}
TARNEL_IMPLEMENT(PostProcessing, "PostProcessing")

}  // namespace engine
