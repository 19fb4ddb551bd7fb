#pragma once
// The level's sound registry: one source per listed clip, the ambient ones looping from the start, and
// one-shots played by clip name from anywhere in the game through PlaySound.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

enum class SoundType { LevelAmbient = 0, InGameSound = 1 };

struct AllSounds {
  TARNEL_RECORD(AllSounds)
  std::shared_ptr<engine::AudioClip> Sound;  // entries without a clip are skipped
  SoundType TypeOfSound = SoundType::LevelAmbient;
  float Volume = 1;
  // 0 heard flat wherever it plays, 1 placed in the world at its object (a one-shot moved by PlaySound).
  float SpatialBlend = 0;
  // The name the story plays it by ("Radio"); empty: the clip's own name.
  std::string Name;
  engine::Handle<engine::GameObject> SoundObject;  // made at the first frame
};

class Sounds : public engine::Component {
  TARNEL_COMPONENT(Sounds, engine::Component)

 public:
  std::vector<AllSounds> AllUsnigSounds = std::vector<AllSounds>(10);
  static inline bool GoingToPlay = false;
  static inline std::string SoundToPlay;
  // Where the next sound plays; an x of 0 means where its source already stands.
  static inline engine::Vector3 SoundPosition{0, 0, 0};
  int Count = 0;

  // One request is held at a time; a second one before the registry's next frame replaces it.
  static void PlaySound(const std::string& SoundName);
  static void PlaySound(const std::string& SoundName, const engine::Vector3& SoundP);

  void Start() override;
  void Update() override;

 private:
  // Scene data and the console ask for a sound by name with a message.
  void PlayNamed(const std::string& SoundName) { PlaySound(SoundName); }
};
