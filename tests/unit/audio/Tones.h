#pragma once
// Test sounds made in code.
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

inline std::shared_ptr<engine::AudioClip> Tone(float seconds, float hz = 440, int channels = 1,
                                               int rate = 44100, float amplitude = 0.5f) {
  const int frames = static_cast<int>(seconds * static_cast<float>(rate));
  std::vector<float> s(static_cast<size_t>(frames * channels));
  for (int i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      s[static_cast<size_t>(i * channels + c)] =
          amplitude * static_cast<float>(std::sin(2 * std::numbers::pi * hz * i / rate));
  return engine::AudioClip::FromSamples("tone", s.data(), frames, channels, rate);
}
