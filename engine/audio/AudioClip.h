#pragma once
// A sound held in memory as 16-bit samples: loaded from the data folder's sounds/ (WAV, OGG, FLAC) or
// built in code. Scene data refers to it as "sound:NAME".
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Asset.h"

namespace engine {

class AudioClip final : public Asset {
 public:
  static constexpr const char* kAssetKind = "sound";

  AudioClip(std::string name, std::vector<int16_t> interleaved, int channels, int frequency);
  ~AudioClip() override;

  // Float samples in -1..1, interleaved when stereo.
  static std::shared_ptr<AudioClip> FromSamples(std::string name, const float* samples, int frames,
                                                int channels, int frequency);
  // Decodes a sound file; null with error set when it cannot be read, or when it claims more than ten
  // minutes. Only mono and stereo are kept.
  static std::shared_ptr<AudioClip> LoadFile(const std::string& path, std::string& error);
  // The same from a file's bytes in memory; what names them in the error.
  static std::shared_ptr<AudioClip> FromFileBytes(std::string_view bytes, const std::string& what,
                                                  std::string& error);

  int channels() const { return channels_; }
  int frequency() const { return frequency_; }
  int samples() const { return frames_; }  // frames, per channel
  float length() const { return frequency_ > 0 ? static_cast<float>(frames_) / frequency_ : 0.f; }
  const std::vector<int16_t>& data() const { return data_; }
  // The two channels averaged (a mono clip returns its own samples); positional playback needs mono.
  const std::vector<int16_t>& MonoData() const;

 private:
  std::vector<int16_t> data_;
  mutable std::vector<int16_t> mono_;
  int channels_ = 1;
  int frequency_ = 44100;
  int frames_ = 0;
};

}  // namespace engine
