#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
// Every live source, so the frame step and a change of output reach them all.
// Never freed: scenes may outlive static destruction order.
std::vector<AudioSource*>& Sources() {
  static auto* v = new std::vector<AudioSource*>();
  return *v;
}
constexpr float kMinPitch = 0.01f;
constexpr float kMaxPitch = 10.f;
}  // namespace

void AudioSource::Reflect(TypeBuilder<AudioSource>& t) {
  t.Field("clip", &AudioSource::clip);
  t.Field("volume", &AudioSource::volume);
  t.Field("pitch", &AudioSource::pitch);
  t.Field("panStereo", &AudioSource::panStereo);
  t.Field("spatialBlend", &AudioSource::spatialBlend);
  t.Field("loop", &AudioSource::loop);
  t.Field("mute", &AudioSource::mute);
  t.Field("playOnAwake", &AudioSource::playOnAwake);
  t.Field("minDistance", &AudioSource::minDistance);
  t.Field("maxDistance", &AudioSource::maxDistance);
  t.Property("isPlaying", &AudioSource::isPlaying);
  // No named handlers: "Play", "Stop" and "Pause" are names the game's own messages use, and a message
  // sent to every object of a level would reach the sounds too.
}
TARNEL_IMPLEMENT(AudioSource, "AudioSource")

AudioSource::AudioSource() {
  Sources().push_back(this);
}

AudioSource::~AudioSource() {
  ReleaseVoice();
  std::erase(Sources(), this);
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
  Stop();
}

bool AudioSource::NeedsMono(const AudioClip& c) const {
  // OpenAL places only mono sounds; a stereo clip keeps its own stereo while it sits in the middle.
  return c.channels() == 2 && (std::fabs(panStereo) > 1e-4f || spatialBlend > 0);
}

void AudioSource::Play() {
  if (!clip) return;
  state_ = State::Playing;
  position_ = 0;
  playing_ = clip;
  AudioBackend& out = CurrentAudioBackend();
  if (!voice_) voice_ = out.CreateVoice();
  if (!voice_) return;
  Vector3 lp(0, 0, 0);
  Quaternion lr(1, 0, 0, 0);
  if (AudioListener* l = AudioListener::Current()) {
    lp = l->transform()->position();
    lr = l->transform()->rotation();
  }
  out.Start(voice_, *playing_, NeedsMono(*playing_), ComputeVoice(lp, lr));
  heldByGlobalPause_ = Audio::paused();
  if (heldByGlobalPause_) out.Pause(voice_);
}

void AudioSource::Stop() {
  if (state_ == State::Stopped) return;
  state_ = State::Stopped;
  position_ = 0;
  heldByGlobalPause_ = false;
  if (voice_) CurrentAudioBackend().Stop(voice_);
}

void AudioSource::Pause() {
  if (state_ != State::Playing) return;
  state_ = State::Paused;
  if (voice_ && !heldByGlobalPause_) CurrentAudioBackend().Pause(voice_);
  heldByGlobalPause_ = false;
}

void AudioSource::UnPause() {
  if (state_ != State::Paused) return;
  state_ = State::Playing;
  heldByGlobalPause_ = Audio::paused();
  if (voice_ && !heldByGlobalPause_) CurrentAudioBackend().Resume(voice_);
}

void AudioSource::ReleaseVoice() {
  if (voice_) CurrentAudioBackend().DestroyVoice(voice_);
  voice_ = 0;
}

VoiceParams AudioSource::ComputeVoice(const Vector3& listenerPos, const Quaternion& listenerRot) const {
  VoiceParams p;
  p.pitch = std::clamp(pitch, kMinPitch, kMaxPitch);
  p.loop = loop;
  const float blend = std::clamp(spatialBlend, 0.f, 1.f);
  const float pan = std::clamp(panStereo, -1.f, 1.f);
  // Flat part: a point on the unit circle ahead of the listener, x = pan.
  const Vector3 flat(pan, 0, -std::sqrt(std::max(0.f, 1 - pan * pan)));
  Vector3 placed(0, 0, -1);
  float falloff = 1;
  if (blend > 0 && gameObject()) {
    const Vector3 local = glm::inverse(listenerRot) * (transform()->position() - listenerPos);
    const float d = glm::length(local);
    // Engine space has +z ahead; OpenAL's listener looks down -z.
    if (d > 1e-4f) placed = Vector3(local.x, local.y, -local.z) / d;
    const float nearest = std::max(minDistance, 1e-3f);
    const float farthest = std::max(maxDistance, nearest);
    falloff = nearest / std::clamp(d, nearest, farthest);
  }
  Vector3 dir = flat + (placed - flat) * blend;
  const float len = glm::length(dir);
  p.direction = len > 1e-4f ? dir / len : Vector3(0, 0, -1);
  const float base =
      mute ? 0.f : std::clamp(volume, 0.f, 1.f) * std::clamp(loop ? ambienceVolume : effectsVolume, 0.f, 1.f);
  p.gain = base * (1 + (falloff - 1) * blend);
  return p;
}

void AudioSource::UpdateAll(float dt, bool globalPause, const Vector3& listenerPos,
                            const Quaternion& listenerRot) {
  AudioBackend& out = CurrentAudioBackend();
  for (AudioSource* s : Sources()) {
    if (s->state_ != State::Playing) continue;
    if (s->voice_) {
      if (globalPause && !s->heldByGlobalPause_) out.Pause(s->voice_);
      if (!globalPause && s->heldByGlobalPause_) out.Resume(s->voice_);
    }
    s->heldByGlobalPause_ = globalPause;
    if (globalPause) continue;
    const float length = s->playing_ ? s->playing_->length() : 0.f;
    s->position_ += dt * std::clamp(s->pitch, kMinPitch, kMaxPitch);
    if (s->position_ >= length) {
      if (s->loop && length > 0) {
        s->position_ = std::fmod(s->position_, length);
      } else {
        // The device ends the sound by itself; the clock only says it is over.
        s->state_ = State::Stopped;
        s->position_ = 0;
        continue;
      }
    }
    if (s->voice_) out.Set(s->voice_, s->ComputeVoice(listenerPos, listenerRot));
  }
}

void AudioSource::DropVoices() {
  for (AudioSource* s : Sources()) {
    s->voice_ = 0;
    s->heldByGlobalPause_ = false;
  }
}

}  // namespace engine
