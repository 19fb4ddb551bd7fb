// Sound files through libsndfile: WAV, OGG Vorbis, FLAC and the rest it knows.
#include <sndfile.h>

#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::string& path, std::string& error) {
  SF_INFO info{};
  SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
  if (!f) {
    error = path + ": " + sf_strerror(nullptr);
    return nullptr;
  }
  if (info.channels < 1 || info.frames <= 0 || info.samplerate <= 0) {
    sf_close(f);
    error = path + ": no samples";
    return nullptr;
  }
  // Integer files come out at full 16-bit scale; float files (OGG Vorbis among them) keep their level and
  // are clipped to it. Scaling float data to the integer range would blow every quiet clip up to full
  // scale.
  sf_command(f, SFC_SET_CLIPPING, nullptr, SF_TRUE);
  std::vector<int16_t> all(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
  const sf_count_t got = sf_readf_short(f, all.data(), info.frames);
  sf_close(f);
  if (got <= 0) {
    error = path + ": could not decode";
    return nullptr;
  }
  const size_t frames = static_cast<size_t>(got);
  const size_t inCh = static_cast<size_t>(info.channels);
  const int outCh = info.channels >= 2 ? 2 : 1;
  std::vector<int16_t> data;
  if (inCh <= 2) {
    all.resize(frames * inCh);
    data = std::move(all);
  } else {  // surround files keep their front pair
    data.resize(frames * 2);
    for (size_t i = 0; i < frames; ++i) {
      data[2 * i] = all[i * inCh];
      data[2 * i + 1] = all[i * inCh + 1];
    }
  }
  return std::make_shared<AudioClip>(std::string(), std::move(data), outCh, info.samplerate);
}

}  // namespace engine
