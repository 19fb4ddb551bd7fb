/*
 * Makes sine-wave clips in memory and hangs them on audio sources, so that a test needs no sound
 * files. Tone builds the clip, and Source takes it and returns the component, ready for the test
 * to set further fields.
 */
#pragma once
// Test sounds made in code.
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

inline std::shared_ptr<engine::AudioClip> Tone(float seconds, float hz = 440, int channels = 1,
                                               int rate = 44100, float amplitude = 0.5f) {
  // The cast drops a part frame: 0.5 s at 44100 Hz gives 22050 frames, and a negative length is
  // not caught here.
  const int frames = static_cast<int>(seconds * static_cast<float>(rate));
  std::vector<float> s(static_cast<size_t>(frames * channels));
  // Samples are interleaved with the same value in each channel: in stereo, frame 3 fills slots 6
  // and 7.
  for (int i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      s[static_cast<size_t>(i * channels + c)] =
          amplitude * static_cast<float>(std::sin(2 * std::numbers::pi * hz * i / rate));
  return engine::AudioClip::FromSamples("tone", s.data(), frames, channels, rate);
}

// A source with the clip on a new object of the running scene.
inline engine::AudioSource* Source(std::shared_ptr<engine::AudioClip> clip,
                                   const engine::Vector3& at = engine::Vector3(0, 0, 0)) {
  engine::GameObject* go = engine::GameObject::Create("Source");
  go->transform()->SetPosition(at);
  auto* s = go->AddComponent<engine::AudioSource>();
  s->clip = std::move(clip);
  return s;
}
