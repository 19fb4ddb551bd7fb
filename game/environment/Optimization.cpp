/*
 * Counts down the frames since an object was last seen and switches its renderers off at zero. A
 * sighting enters through Detected, climbs to the topmost culler and refills only that counter;
 * cullers below copy their parent's IsVisible in Update and ignore their own counter.
 */
#include "game/environment/Optimization.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"

using namespace engine;

void Optimization::Reflect(TypeBuilder<Optimization>& t) {
  t.Field("Transparent", &Optimization::Transparent);
  t.Field("AffectedObjects", &Optimization::AffectedObjects);
  t.Field("Parrent", &Optimization::Parrent);
  t.Field("Visibility", &Optimization::Visibility);
  t.Field("IsVisible", &Optimization::IsVisible);
  t.Handler("Detected", &Optimization::Detected);
}
TARNEL_IMPLEMENT(Optimization, "Optimization")

void Optimization::Start() {
  IsVisible = true;
  ThosObjectR = GetComponent<Renderer>();
  HaveRenderer = static_cast<bool>(ThosObjectR);
  ParrentCuller = Parrent ? Parrent->GetComponent<Optimization>() : nullptr;
  HaveParrent = static_cast<bool>(ParrentCuller);
  // Remembers which entries were filled at the start, since SetShown hides only those.
  AffectedObjectsBool.assign(AffectedObjects.size(), false);
  for (size_t i = 0; i < AffectedObjects.size(); ++i) AffectedObjectsBool[i] = static_cast<bool>(AffectedObjects[i]);
}

void Optimization::Detected() {
  // Up the parent links; a loop of parents stops where it closes.
  Optimization* top = this;
  // Follows the Parrent objects rather than ParrentCuller, so it works before Start has run. The
  // limit of 64 steps also ends circular links.
  for (int depth = 0; depth < 64; ++depth) {
    Optimization* up = top->Parrent ? top->Parrent->GetComponent<Optimization>() : nullptr;
    if (!up) break;
    top = up;
  }
  top->LocalDetected();
}

void Optimization::LocalDetected() {
  // At 400 or more the last sighting is still fresh and nothing is done; the first one that counts
  // again comes at 399 or below.
  if (Visibility >= kSeenFrames - kRecentFrames) return;
  Visibility = kSeenFrames;
  if (Transparent) gameObject()->SetLayer(LayerMask::kIgnoreRaycastLayer);
  if (!IsVisible) {
    IsVisible = true;
    SetShown(true);
  }
}

void Optimization::SetShown(bool shown) {
  if (Renderer* r = ThosObjectR.get()) r->SetEnabled(shown);
  for (size_t i = 0; i < AffectedObjects.size(); ++i) {
    Renderer* r = AffectedObjects[i].get();
    // Hidden: only what was listed at the start; shown: whatever is listed now.
    if (r && (shown || (i < AffectedObjectsBool.size() && AffectedObjectsBool[i]))) r->SetEnabled(shown);
  }
}

void Optimization::Update() {
  // While time is stopped the counters stand still, so a pause hides nothing.
  if (Time::Current().timeScale == 0) return;
  if (Optimization* parent = ParrentCuller.get()) {
    if (parent->IsVisible && !IsVisible) {
      SetShown(true);
      IsVisible = true;
    } else if (!parent->IsVisible && IsVisible) {
      SetShown(false);
      IsVisible = false;
    }
    return;
  }
  if (Visibility > 0) {
    // Reached on the hundredth update after a sighting. The object can then be hit by the
    // scanner's rays again, in time to be seen anew before the remaining 400 frames run out.
    if (Visibility == kSeenFrames - kRecentFrames + 1) gameObject()->SetLayer(0);
    --Visibility;
  }
  // Visibility starts at 0 unless set, so an object not yet detected is hidden on its first
  // running update.
  if (Visibility <= 0 && IsVisible) {
    IsVisible = false;
    SetShown(false);
  }
}
