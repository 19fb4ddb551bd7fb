#pragma once
// Plays one clip at a time: volume, loop, stereo pan, pitch, and a blend from flat (2D) to placed in the
// world (3D) around the listener.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSource : public Component {
  TARNEL_COMPONENT(AudioSource, Component)

 public:
  std::shared_ptr<AudioClip> clip;
  float volume = 1;        // 0..1
  float pitch = 1;         // playback speed; 2 is an octave up and half as long
  float panStereo = 0;     // -1 left .. 1 right, for the flat part of the blend
  float spatialBlend = 0;  // 0 flat, 1 placed at this object in the world
  bool loop = false;
  bool mute = false;
  bool playOnAwake = true;  // starts when enabled, if it has a clip
  float minDistance = 1;    // full volume up to here, then falling off as minDistance / distance
  float maxDistance = 500;  // no further fall-off beyond this

  AudioSource();
  ~AudioSource() override;

  // From the beginning, also when already playing.
  void Play();
  void Stop();
  void Pause();
  void UnPause();
  bool isPlaying() const { return state_ == State::Playing; }
  // Seconds into the clip.
  float time() const { return position_; }

  void OnEnable() override;
  void OnDisable() override;

  // What the output gets for this source heard from a listener placed at listenerPos, turned by
  // listenerRot (engine axes: +x right, +y up, +z ahead).
  VoiceParams ComputeVoice(const Vector3& listenerPos, const Quaternion& listenerRot) const;

  // The audio module's frame step: advances every play clock by dt (unless paused), follows the global
  // pause and pushes the current settings to the output.
  static void UpdateAll(float dt, bool globalPause, const Vector3& listenerPos,
                        const Quaternion& listenerRot);
  // The output is going away (or changing): forget every voice; sources keep their play state.
  static void DropVoices();
  // The player's volumes of the two kinds of sound: one-shot effects, and looping ambience.
  static inline float effectsVolume = 1;
  static inline float ambienceVolume = 1;

 private:
  enum class State { Stopped, Playing, Paused };
  void ReleaseVoice();
  bool NeedsMono(const AudioClip& c) const;

  State state_ = State::Stopped;
  float position_ = 0;
  uint32_t voice_ = 0;
  bool heldByGlobalPause_ = false;
  std::shared_ptr<AudioClip> playing_;  // the clip the voice is playing (clip may change meanwhile)
};

}  // namespace engine
