#pragma once
// What the audio module asks of an output: voices (one per playing AudioSource) and clip buffers. The
// OpenAL back end plays them; the null back end accepts everything and makes no sound. The module keeps
// its own play clock either way, so isPlaying behaves the same on both.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace engine {

class AudioClip;

// Everything about a voice that may change while it plays.
struct VoiceParams {
  float gain = 1;
  float pitch = 1;
  bool loop = false;
  // Unit direction from the listener in OpenAL's listener space (x right, y up, -z ahead).
  Vector3 direction{0, 0, -1};
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual const char* Name() const = 0;
  // 0 when no voice could be made; the source then plays silently.
  virtual uint32_t CreateVoice() = 0;
  virtual void DestroyVoice(uint32_t voice) = 0;
  // Starts from the beginning; mono asks for the down-mixed samples of a stereo clip.
  virtual void Start(uint32_t voice, const AudioClip& clip, bool mono, const VoiceParams& p) = 0;
  virtual void Set(uint32_t voice, const VoiceParams& p) = 0;
  virtual void Pause(uint32_t voice) = 0;
  virtual void Resume(uint32_t voice) = 0;
  virtual void Stop(uint32_t voice) = 0;
  // Whether the device itself is still playing the voice (diagnostics and tests).
  virtual bool DevicePlaying(uint32_t voice) const = 0;
  virtual void SetMasterGain(float gain) = 0;
  // The clip is going away: drop its buffers, detaching them from any voice first.
  virtual void ForgetClip(const AudioClip* clip) = 0;
};

// The output in use: the opened one, or a null one before Audio::Initialize and after Shutdown.
AudioBackend& CurrentAudioBackend();

namespace audio_backend {
std::unique_ptr<AudioBackend> MakeNullAudio();
// Opens the default OpenAL device; null with error set when there is none. What the sound libraries
// printed meanwhile is handed back rather than shown.
std::unique_ptr<AudioBackend> MakeOpenALAudio(std::string& error, std::string& libraryOutput);
}  // namespace audio_backend

}  // namespace engine
