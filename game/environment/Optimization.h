#pragma once
// Hides an object (and the renderers listed with it) when the player's view scanner has not touched it
// for 500 frames, and shows it again when it does. A culler with a parent mirrors the parent.
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Renderer;
}

class Optimization : public engine::Component {
  TARNEL_COMPONENT(Optimization, engine::Component)

 public:
  static constexpr int kSeenFrames = 500;   // frames an object stays after it was last seen
  static constexpr int kRecentFrames = 100;  // a sighting within these is not counted again
  static constexpr int kAffected = 30;

  bool Transparent = false;  // lets the scanner see through it while it is seen
  std::vector<engine::Handle<engine::Renderer>> AffectedObjects =
      std::vector<engine::Handle<engine::Renderer>>(kAffected);
  engine::Handle<engine::GameObject> Parrent;  // the object of the parent culler
  engine::Handle<Optimization> ParrentCuller;   // its culler, found on the first frame
  int Visibility = 0;
  bool IsVisible = true;
  engine::Handle<engine::Renderer> ThosObjectR;
  bool HaveRenderer = false, HaveParrent = false;
  std::vector<bool> AffectedObjectsBool = std::vector<bool>(kAffected);

  // The scanner saw it: the topmost culler above it counts the sighting.
  void Detected();
  void LocalDetected();
  void Start() override;
  void Update() override;

 private:
  void SetShown(bool shown);
};
