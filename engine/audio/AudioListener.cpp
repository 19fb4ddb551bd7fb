#include "engine/audio/AudioListener.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {
// Enabled listeners, oldest first; never freed, as scenes may outlive static destruction order.
std::vector<AudioListener*>& Enabled() {
  static auto* v = new std::vector<AudioListener*>();
  return *v;
}
}  // namespace

void AudioListener::Reflect(TypeBuilder<AudioListener>& t) {
  t.Static("pause", &AudioListener::pause);
  t.Static("volume", &AudioListener::volume);
}
TARNEL_IMPLEMENT(AudioListener, "AudioListener")

void AudioListener::OnEnable() {
  std::erase(Enabled(), this);
  Enabled().push_back(this);
}

void AudioListener::OnDisable() {
  std::erase(Enabled(), this);
}

AudioListener::~AudioListener() {
  std::erase(Enabled(), this);
}

AudioListener* AudioListener::Current() {
  return Enabled().empty() ? nullptr : Enabled().back();
}

}  // namespace engine
