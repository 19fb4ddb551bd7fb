#include "engine/audio/Audio.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
// Plain pointers on purpose: clips cached by the asset store die during static destruction and still ask
// for the output then.
AudioBackend* gActive = nullptr;
AudioBackend& NullOutput() {
  static AudioBackend* null = audio_backend::MakeNullAudio().release();
  return *null;
}

bool gInitialized = false;

class AudioService : public EngineService {
 public:
  void AfterLateUpdate() override { Audio::Update(Time::Current().unscaledDeltaTime); }
};
AudioService gService;

// A sound name from scene data is a name inside sounds/, never a way out of it.
bool SafeName(const std::string& name) {
  if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos) return false;
  for (const auto& part : std::filesystem::path(name))
    if (part == "..") return false;
  return true;
}

std::shared_ptr<Asset> LoadSound(const std::string& name, std::string& error) {
  if (!SafeName(name)) {
    error = "bad sound name \"" + name + "\"";
    return nullptr;
  }
  const std::filesystem::path dir = std::filesystem::path(Application::dataPath) / "sounds";
  for (const char* ext : {"", ".wav", ".ogg", ".flac"}) {
    const std::filesystem::path p = dir / (name + ext);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(p, ec)) continue;
    auto clip = AudioClip::LoadFile(p.string(), error);
    if (!clip) {
      // A damaged file costs its sound, not the level: the game plays on with a moment of silence for it.
      Debug::LogError(error + "; it plays as silence");
      error.clear();
      clip = std::make_shared<AudioClip>(std::string(), std::vector<int16_t>(1, 0), 1, 44100);
    }
    clip->name = name;
    return clip;
  }
  error = "no sound file " + (dir / name).string() + "(.wav|.ogg|.flac)";
  return nullptr;
}
}  // namespace

namespace {
void KeepLibraryOutput(const std::string& text, const std::string& logPath) {
  if (text.empty()) return;
  std::ofstream log;
  if (!logPath.empty()) log.open(logPath, std::ios::app);
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (line.empty()) continue;
    if (log)
      log << "[sound library] " << line << "\n";
    else
      Debug::Log("sound library: " + line);
  }
}
}  // namespace

AudioBackend& CurrentAudioBackend() {
  return gActive ? *gActive : NullOutput();
}

void RegisterAudioTypes() {
  AudioSource::StaticType();
  AudioListener::StaticType();
  Assets::RegisterLoader(AudioClip::kAssetKind, &LoadSound);
}

namespace Audio {
void Initialize(bool headless, const std::string& libraryLog) {
  if (gInitialized) Shutdown();
  // The silent OpenAL output still runs the whole path; a test may ask for the recording one instead.
  if (headless) setenv("ALSOFT_DRIVERS", "null", 0);
  std::string error, chatter;
  std::unique_ptr<AudioBackend> out = audio_backend::MakeOpenALAudio(error, chatter);
  KeepLibraryOutput(chatter, libraryLog);
  if (!out) {
    Debug::LogWarning("Audio: " + error + ", sound is off" +
                      (libraryLog.empty() ? "" : " (details in " + libraryLog + ")"));
    out = audio_backend::MakeNullAudio();
  }
  AudioSource::DropVoices();
  gActive = out.release();
  gInitialized = true;
  Engine::AddService(&gService);
}

void Shutdown() {
  if (!gInitialized) return;
  Engine::RemoveService(&gService);
  AudioSource::DropVoices();
  delete gActive;
  gActive = nullptr;
  gInitialized = false;
}

bool initialized() {
  return gInitialized;
}
const char* BackendName() {
  return CurrentAudioBackend().Name();
}
bool paused() {
  return AudioListener::pause || !Application::isFocused;
}

void Update(float unscaledDeltaTime) {
  AudioBackend& out = CurrentAudioBackend();
  out.SetMasterGain(std::clamp(AudioListener::volume, 0.f, 1.f));
  Vector3 pos(0, 0, 0);
  Quaternion rot(1, 0, 0, 0);
  if (AudioListener* l = AudioListener::Current()) {
    pos = l->transform()->position();
    rot = l->transform()->rotation();
  }
  AudioSource::UpdateAll(unscaledDeltaTime, paused(), pos, rot);
}
}  // namespace Audio

}  // namespace engine
