#pragma once
// The ears of the scene, usually on the main camera. Sounds placed in the world are heard from the most
// recently enabled listener; without one they are heard from the world origin.
#include "engine/core/Component.h"

namespace engine {

class AudioListener : public Component {
  TARNEL_COMPONENT(AudioListener, Component)

 public:
  // Pauses every sound (the pause menu, the window losing focus); they resume where they were.
  static inline bool pause = false;
  // Master volume, 0..1.
  static inline float volume = 1;

  void OnEnable() override;
  void OnDisable() override;
  ~AudioListener() override;

  // The listener in use, or null.
  static AudioListener* Current();
};

}  // namespace engine
