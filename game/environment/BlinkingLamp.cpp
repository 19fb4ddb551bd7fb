/*
 * Drives the flicker with two frame counters that Update steps one after the other. Start finds
 * the material slot to repaint and draws the first wait. When Count runs out the lamp goes dark,
 * and NoLight then times the way back. Apply recolours the slot, while the light is switched
 * separately.
 */
#include "game/environment/BlinkingLamp.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

using namespace engine;

void BlinkingLamp::Reflect(TypeBuilder<BlinkingLamp>& t) {
  t.Field("GlowMaterial", &BlinkingLamp::GlowMaterial);
  t.Field("NoGlowMaterial", &BlinkingLamp::NoGlowMaterial);
  t.Field("ThisLight", &BlinkingLamp::ThisLight);
  t.Field("DetectedMat", &BlinkingLamp::DetectedMat);
  t.Field("Count", &BlinkingLamp::Count);
  t.Field("NoLight", &BlinkingLamp::NoLight);
}
TARNEL_IMPLEMENT(BlinkingLamp, "BlinkingLamp")

namespace {
// Colours match when their squared RGBA distance is under 1e-10, a distance of about 0.00001, so
// tiny rounding differences do not matter.
bool SameLook(const Material& a, const Material& b) {
  const Color x = a.color(), y = b.color();
  const float d = (x.r - y.r) * (x.r - y.r) + (x.g - y.g) * (x.g - y.g) + (x.b - y.b) * (x.b - y.b) +
                  (x.a - y.a) * (x.a - y.a);
  return d < 1e-10f && a.mainTexture() == b.mainTexture();
}
}  // namespace

void BlinkingLamp::Start() {
  ThisRenderer = GetComponent<Renderer>();
  if (Renderer* r = ThisRenderer.get(); r && GlowMaterial) {
    // Runs downwards without stopping at a match, so the lowest matching slot wins; with no match
    // DetectedMat keeps the value it had.
    for (int i = static_cast<int>(r->sharedMaterials.size()) - 1; i >= 0; --i) {
      const Material* m = r->DrawnMaterial(i);
      if (m && SameLook(*m, *GlowMaterial)) DetectedMat = i;
    }
  }
  Count = Random::Range(100, 1000);
}

void BlinkingLamp::Apply(const Material* m) {
  Renderer* r = ThisRenderer.get();
  if (!r || !m) return;
  if (Material* slot = r->GetMaterial(DetectedMat)) {
    slot->SetColor(m->color());
    slot->SetColor("_EmissionColor", m->color());
  }
}

void BlinkingLamp::Update() {
  if (Count <= 0) {
    Count = Random::Range(100, 1000);
    // The second half of this same call already takes 50 down to 49, and the lamp is relit exactly
    // 50 frames after going dark. The new Count is at least 100, so that happens before the next
    // flicker.
    NoLight = kDarkFrames;
    Apply(NoGlowMaterial.get());
    if (Light* l = ThisLight.get()) l->SetEnabled(false);
  } else {
    --Count;
  }
  if (NoLight <= 0) {
    NoLight = kLitFrames;
    Apply(GlowMaterial.get());
    if (Light* l = ThisLight.get()) l->SetEnabled(true);
  } else {
    --NoLight;
  }
}
