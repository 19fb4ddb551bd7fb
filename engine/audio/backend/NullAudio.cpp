// No output: voices exist only as numbers. The module's own play clock keeps isPlaying right.
#include "engine/audio/AudioBackend.h"

namespace engine::audio_backend {

namespace {
class NullAudio final : public AudioBackend {
 public:
  const char* Name() const override { return "null"; }
  uint32_t CreateVoice() override { return ++next_; }
  void DestroyVoice(uint32_t) override {}
  void Start(uint32_t, const AudioClip&, bool, const VoiceParams&) override {}
  void Set(uint32_t, const VoiceParams&) override {}
  void Pause(uint32_t) override {}
  void Resume(uint32_t) override {}
  void Stop(uint32_t) override {}
  bool DevicePlaying(uint32_t) const override { return false; }
  void SetMasterGain(float) override {}
  void ForgetClip(const AudioClip*) override {}

 private:
  uint32_t next_ = 0;
};
}  // namespace

std::unique_ptr<AudioBackend> MakeNullAudio() {
  return std::make_unique<NullAudio>();
}

}  // namespace engine::audio_backend
