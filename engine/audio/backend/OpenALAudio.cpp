// OpenAL Soft output. Every source is placed relative to the listener (the module computes direction and
// distance fall-off itself), so OpenAL's own distance model is off and the listener never moves.
#include <AL/al.h>
#include <AL/alc.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <unordered_map>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"

namespace engine::audio_backend {

namespace {
// Voice ids are OpenAL source names, and voices_ lists the live ones. Calls with an id not in it
// do nothing, so a stale or zero id never reaches OpenAL.
class OpenALAudio final : public AudioBackend {
 public:
  // Takes over device and context. The context must already be current, because alDistanceModel
  // acts on the current one.
  OpenALAudio(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {
    alDistanceModel(AL_NONE);
  }
  ~OpenALAudio() override {
    // Sources go before buffers, since OpenAL refuses to delete a buffer still attached to a
    // source. Both need the context, which is therefore released and destroyed only afterwards,
    // and the device closes last.
    for (auto& [voice, clip] : voices_) {
      ALuint s = voice;
      alSourceStop(s);
      alDeleteSources(1, &s);
    }
    for (auto& [clip, b] : buffers_) DeleteBuffers(b);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
  }

  const char* Name() const override { return "openal"; }

  uint32_t CreateVoice() override {
    // Clears any older error, so the check below reports on alGenSources alone.
    alGetError();
    ALuint s = 0;
    alGenSources(1, &s);
    if (alGetError() != AL_NO_ERROR || s == 0) return 0;  // out of sources: this one stays silent
    alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
    voices_[s] = nullptr;
    return s;
  }

  void DestroyVoice(uint32_t voice) override {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    ALuint s = voice;
    alSourceStop(s);
    alDeleteSources(1, &s);
    voices_.erase(it);
  }

  void Start(uint32_t voice, const AudioClip& clip, bool mono, const VoiceParams& p) override {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    ALuint buffer = BufferFor(clip, mono || clip.channels() == 1);
    if (!buffer) return;
    // OpenAL rejects a buffer change on a playing or paused source, so the voice is stopped first.
    // Settings go in before play, so the first samples already have the right gain and direction.
    alSourceStop(voice);
    alSourcei(voice, AL_BUFFER, static_cast<ALint>(buffer));
    it->second = &clip;
    Set(voice, p);
    alSourcePlay(voice);
  }

  void Set(uint32_t voice, const VoiceParams& p) override {
    if (!voices_.count(voice)) return;
    alSourcef(voice, AL_GAIN, p.gain);
    alSourcef(voice, AL_PITCH, p.pitch);
    alSourcei(voice, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
    alSource3f(voice, AL_POSITION, p.direction.x, p.direction.y, p.direction.z);
  }

  void Pause(uint32_t voice) override {
    if (voices_.count(voice) && State(voice) == AL_PLAYING) alSourcePause(voice);
  }
  void Resume(uint32_t voice) override {
    // Only a paused source is resumed: alSourcePlay would restart a playing one from the beginning
    // and replay one that has already ended.
    if (voices_.count(voice) && State(voice) == AL_PAUSED) alSourcePlay(voice);
  }
  void Stop(uint32_t voice) override {
    if (voices_.count(voice)) alSourceStop(voice);
  }
  bool DevicePlaying(uint32_t voice) const override {
    return voices_.count(voice) && State(voice) == AL_PLAYING;
  }
  void SetMasterGain(float gain) override { alListenerf(AL_GAIN, gain); }

  void ForgetClip(const AudioClip* clip) override {
    auto it = buffers_.find(clip);
    if (it == buffers_.end()) return;
    // Several voices may hold the same clip, so each is stopped and detached before its buffers
    // can be deleted. The voices themselves stay usable for another Start.
    for (auto& [voice, bound] : voices_) {
      if (bound != clip) continue;
      alSourceStop(voice);
      alSourcei(voice, AL_BUFFER, 0);
      bound = nullptr;
    }
    DeleteBuffers(it->second);
    buffers_.erase(it);
  }

 private:
  struct Buffers {
    ALuint full = 0;
    ALuint mono = 0;
  };

  static ALint State(ALuint s) {
    ALint st = AL_STOPPED;
    alGetSourcei(s, AL_SOURCE_STATE, &st);
    return st;
  }

  // Returns 0 for empty data or on an OpenAL error. The size is passed in bytes: one second of
  // stereo at 44100 Hz is 88200 samples, or 176400 bytes.
  static ALuint Upload(const std::vector<int16_t>& data, int channels, int frequency) {
    if (data.empty()) return 0;
    alGetError();
    ALuint b = 0;
    alGenBuffers(1, &b);
    if (alGetError() != AL_NO_ERROR) return 0;
    alBufferData(b, channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, data.data(),
                 static_cast<ALsizei>(data.size() * sizeof(int16_t)), frequency);
    if (alGetError() != AL_NO_ERROR) {
      alDeleteBuffers(1, &b);
      return 0;
    }
    return b;
  }

  // Uploads each form of a clip on first use and shares it between voices. A failed upload leaves
  // 0, so the next Start tries again. Entries are keyed by the clip's address, so ForgetClip must
  // remove them before another clip can reuse it.
  ALuint BufferFor(const AudioClip& clip, bool mono) {
    Buffers& b = buffers_[&clip];
    if (mono) {
      if (!b.mono) b.mono = Upload(clip.MonoData(), 1, clip.frequency());
      return b.mono;
    }
    if (!b.full) b.full = Upload(clip.data(), clip.channels(), clip.frequency());
    return b.full;
  }

  static void DeleteBuffers(Buffers& b) {
    if (b.full) alDeleteBuffers(1, &b.full);
    if (b.mono && b.mono != b.full) alDeleteBuffers(1, &b.mono);
    b = Buffers{};
  }

  ALCdevice* device_;
  ALCcontext* context_;
  std::unordered_map<uint32_t, const AudioClip*> voices_;  // source -> clip whose buffer it holds
  std::unordered_map<const AudioClip*, Buffers> buffers_;
};
}  // namespace

namespace {
// ALSA and OpenAL print their probing of the sound devices to stderr, ten lines on a machine without a
// sound card. Kept for the log file instead.
std::string CaptureStderr(const std::function<void()>& work) {
  // Text already buffered must reach the real stderr before the descriptor is redirected.
  std::fflush(stderr);
  std::FILE* sink = std::tmpfile();
  const int saved = sink ? ::dup(STDERR_FILENO) : -1;
  // If the redirection cannot be set up, work still runs, with its output uncaptured and an empty
  // result.
  if (saved < 0 || ::dup2(::fileno(sink), STDERR_FILENO) < 0) {
    if (saved >= 0) ::close(saved);
    if (sink) std::fclose(sink);
    work();
    return {};
  }
  work();
  std::fflush(stderr);
  ::dup2(saved, STDERR_FILENO);
  ::close(saved);
  std::string out;
  // Writes through the duplicated descriptor moved the shared file offset to the end, so reading
  // has to start over from the front.
  std::rewind(sink);
  char buf[4096];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, sink)) > 0;) out.append(buf, n);
  std::fclose(sink);
  return out;
}
}  // namespace

std::unique_ptr<AudioBackend> MakeOpenALAudio(std::string& error, std::string& libraryOutput) {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  libraryOutput = CaptureStderr([&] {
    device = alcOpenDevice(nullptr);
    if (device) context = alcCreateContext(device, nullptr);
  });
  if (!device) {
    error = "no sound device";
    return nullptr;
  }
  // A context that was created but could not be made current is destroyed before its device is
  // closed. On success the new object owns both.
  if (!context || !alcMakeContextCurrent(context)) {
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    error = "could not start an OpenAL context";
    return nullptr;
  }
  return std::make_unique<OpenALAudio>(device, context);
}

}  // namespace engine::audio_backend
