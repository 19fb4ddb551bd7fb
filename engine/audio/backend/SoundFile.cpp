// Sound files through libsndfile: WAV, OGG Vorbis, FLAC and the rest it knows.
#include <sndfile.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

namespace {

// A clip is a sound effect or an ambience loop: ten minutes of stereo at 48 kHz is far past any of them,
// and a header that claims more is damaged. The samples are read as they come, never allocated from a
// claim.
constexpr sf_count_t kMaxRate = 192000;
constexpr sf_count_t kMaxSeconds = 600;
constexpr sf_count_t kMaxSamples = kMaxSeconds * 48000 * 2;
constexpr int kMaxChannels = 64;
constexpr sf_count_t kChunkFrames = 16384;

// The bytes of a file already in memory, read through libsndfile's virtual input.
struct Memory {
  std::string_view bytes;
  sf_count_t at = 0;
};
sf_count_t Length(void* m) {
  return static_cast<sf_count_t>(static_cast<Memory*>(m)->bytes.size());
}
sf_count_t Seek(sf_count_t offset, int whence, void* m) {
  Memory& mem = *static_cast<Memory*>(m);
  const sf_count_t size = Length(m);
  const sf_count_t from = whence == SEEK_CUR ? mem.at : whence == SEEK_END ? size : 0;
  if (offset < -from || offset > size - from) return -1;
  return mem.at = from + offset;
}
sf_count_t Read(void* out, sf_count_t count, void* m) {
  Memory& mem = *static_cast<Memory*>(m);
  const sf_count_t n = std::clamp<sf_count_t>(count, 0, Length(m) - mem.at);
  std::memcpy(out, mem.bytes.data() + mem.at, static_cast<size_t>(n));
  mem.at += n;
  return n;
}
sf_count_t Write(const void*, sf_count_t, void*) {
  return 0;
}
sf_count_t Tell(void* m) {
  return static_cast<Memory*>(m)->at;
}

std::shared_ptr<AudioClip> Decode(SNDFILE* f, const SF_INFO& info, const std::string& what, std::string& error) {
  auto refuse = [&](const std::string& why) {
    sf_close(f);
    error = what + ": " + why;
    return nullptr;
  };
  if (info.channels < 1 || info.frames <= 0 || info.samplerate <= 0) return refuse("no samples");
  if (info.channels > kMaxChannels || info.samplerate > kMaxRate)
    return refuse(std::to_string(info.channels) + " channels at " + std::to_string(info.samplerate) +
                  " Hz is not a sound the game plays");
  if (info.frames > kMaxSeconds * info.samplerate || info.frames * info.channels > kMaxSamples)
    return refuse("its header claims " + std::to_string(info.frames) + " frames, " +
                  std::to_string(info.channels) + " channels at " + std::to_string(info.samplerate) +
                  " Hz; a clip holds at most ten minutes of stereo at 48 kHz");
  // Integer files come out at full 16-bit scale; float files (OGG Vorbis among them) keep their level and
  // are clipped to it. Scaling float data to the integer range would blow every quiet clip up to full
  // scale.
  sf_command(f, SFC_SET_CLIPPING, nullptr, SF_TRUE);
  const size_t inCh = static_cast<size_t>(info.channels);
  std::vector<int16_t> all;
  size_t frames = 0;
  while (static_cast<sf_count_t>(frames) < info.frames) {
    const sf_count_t want = std::min(kChunkFrames, info.frames - static_cast<sf_count_t>(frames));
    all.resize((frames + static_cast<size_t>(want)) * inCh);
    const sf_count_t got = sf_readf_short(f, all.data() + frames * inCh, want);
    if (got <= 0) break;
    frames += static_cast<size_t>(got);
  }
  sf_close(f);
  if (frames == 0) {
    error = what + ": could not decode";
    return nullptr;
  }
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

}  // namespace

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::string& path, std::string& error) {
  SF_INFO info{};
  SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
  if (!f) {
    error = path + ": " + sf_strerror(nullptr);
    return nullptr;
  }
  return Decode(f, info, path, error);
}

std::shared_ptr<AudioClip> AudioClip::FromFileBytes(std::string_view bytes, const std::string& what,
                                                    std::string& error) {
  SF_VIRTUAL_IO io{&Length, &Seek, &Read, &Write, &Tell};
  Memory memory{bytes};
  SF_INFO info{};
  SNDFILE* f = sf_open_virtual(&io, SFM_READ, &info, &memory);
  if (!f) {
    error = what + ": " + sf_strerror(nullptr);
    return nullptr;
  }
  return Decode(f, info, what, error);
}

}  // namespace engine
