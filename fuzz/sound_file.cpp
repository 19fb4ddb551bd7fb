// Sound files (WAV, OGG Vorbis, FLAC and the rest libsndfile knows) from memory into a clip: never a
// crash or an allocation the header asked for, and an accepted clip is mono or stereo with the samples
// it claims, at most ten minutes long.
#include <string>

#include "FuzzSupport.h"
#include "engine/audio/AudioClip.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietEngine();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  const auto clip = engine::AudioClip::FromFileBytes(fuzz::Bytes(data, size), "input", error);
  if (!clip) {
    if (error.empty()) fuzz::Violation("a sound refused without a reason");
    return 0;
  }
  if (clip->channels() != 1 && clip->channels() != 2) fuzz::Violation("a clip of neither one nor two channels");
  if (clip->samples() <= 0 ||
      clip->data().size() != static_cast<size_t>(clip->samples()) * static_cast<size_t>(clip->channels()))
    fuzz::Violation("samples and frames differ");
  if (clip->length() > 600.5f) fuzz::Violation("a clip of " + std::to_string(clip->length()) + " s");
  return 0;
}
