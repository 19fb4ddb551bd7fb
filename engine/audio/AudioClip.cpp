/*
 * Holds clip samples as interleaved 16-bit data of one or two channels, trimmed to whole frames. A
 * stereo clip builds its mono mix on first request and keeps it, and a dying clip tells the
 * current output to drop its buffers.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioBackend.h"

namespace engine {

AudioClip::AudioClip(std::string clipName, std::vector<int16_t> interleaved, int channels, int frequency)
    : data_(std::move(interleaved)),
      channels_(std::clamp(channels, 1, 2)),
      frequency_(std::max(frequency, 1)) {
  name = std::move(clipName);
  // Integer division drops an incomplete last frame: 5 stereo samples give 2 frames, and the
  // resize keeps 4 samples.
  frames_ = static_cast<int>(data_.size() / static_cast<size_t>(channels_));
  data_.resize(static_cast<size_t>(frames_) * static_cast<size_t>(channels_));
}

AudioClip::~AudioClip() {
  CurrentAudioBackend().ForgetClip(this);
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string clipName, const float* samples, int frames,
                                                  int channels, int frequency) {
  channels = std::clamp(channels, 1, 2);
  std::vector<int16_t> data(static_cast<size_t>(std::max(frames, 0)) * static_cast<size_t>(channels));
  for (size_t i = 0; i < data.size(); ++i)
    data[i] = static_cast<int16_t>(std::lround(std::clamp(samples[i], -1.f, 1.f) * 32767.f));
  return std::make_shared<AudioClip>(std::move(clipName), std::move(data), channels, frequency);
}

const std::vector<int16_t>& AudioClip::MonoData() const {
  if (channels_ == 1) return data_;
  if (mono_.empty() && frames_ > 0) {
    mono_.resize(static_cast<size_t>(frames_));
    // Summing as int keeps 32767 + 32767 from overflowing; halving rounds toward zero, so -3
    // becomes -1.
    for (size_t i = 0; i < mono_.size(); ++i)
      mono_[i] = static_cast<int16_t>((static_cast<int>(data_[2 * i]) + data_[2 * i + 1]) / 2);
  }
  return mono_;
}

}  // namespace engine
