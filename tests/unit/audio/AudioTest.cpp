/*
 * Checks when sounds count as playing, where and how loud they are heard, how clips are loaded,
 * and what happens without a sound device. The logic tests step Audio::Update by hand, so seconds
 * of play pass without waiting, and they read voice parameters as numbers instead of listening.
 * The file tests write real sound files to a temporary folder and load them by name through
 * Assets. The fallback tests make OpenAL's device fail to open through environment variables.
 * Pause, focus, data path and the installed scene are global, so the tests set them up and put
 * them back.
 */
#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "Tones.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/Asset.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/LoadContext.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Gives each test an empty scene and an unpaused, focused application. Either flag left over from
// another test would hold the play clock that these tests measure.
class AudioLogic : public ::testing::Test {
 protected:
  void SetUp() override {
    Debug::SetConsoleOutput(false);
    RegisterAudioTypes();
    Engine::InstallScene(new Scene("Audio"));
    AudioListener::pause = false;
    Application::isFocused = true;
  }
  void TearDown() override {
    Engine::InstallScene(nullptr);
    AudioListener::pause = false;
    Application::isFocused = true;
  }

  // Frames of 10 ms through the module's frame step.
  static void Run(float seconds) {
    // Adding 0.5 before the cut to int rounds to the nearest step, so a product such as 44.99
    // still gives 45 updates.
    for (int i = 0, n = static_cast<int>(seconds * 100 + 0.5f); i < n; ++i) Audio::Update(0.01f);
  }
};

TEST_F(AudioLogic, PlayingLastsTheClipLengthOverPitchUnlessLooping) {
  struct Case {
    float pitch;
    bool loop;
    float after;
    bool playing;
  };
  // The 0.5 s clip ends after 0.5 / pitch seconds: 0.25 s at pitch 2 and 1 s at pitch 0.5. Each
  // length is checked a little before and a little after its end, while the loop still plays after
  // 3 s.
  const Case cases[] = {
      {1, false, 0.45f, true},   {1, false, 0.55f, false},   {2, false, 0.2f, true}, {2, false, 0.3f, false},
      {0.5f, false, 0.9f, true}, {0.5f, false, 1.1f, false}, {1, true, 3.0f, true},
  };
  auto clip = Tone(0.5f);
  for (const Case& c : cases) {
    AudioSource* s = Source(clip);
    s->pitch = c.pitch;
    s->loop = c.loop;
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    Run(c.after);
    EXPECT_EQ(s->isPlaying(), c.playing) << "pitch " << c.pitch << " loop " << c.loop << " after " << c.after;
  }
  AudioSource* looped = Source(clip);
  looped->loop = true;
  looped->Play();
  // Two full rounds of 0.5 s leave 1.2 - 1.0 = 0.2 s.
  Run(1.2f);
  EXPECT_NEAR(looped->time(), 0.2f, 0.02f) << "a loop wraps round";
}

TEST_F(AudioLogic, PauseHoldsTheClockAndStopRewinds) {
  AudioSource* s = Source(Tone(0.5f));
  s->Play();
  Run(0.2f);
  s->Pause();
  EXPECT_FALSE(s->isPlaying());
  // This second is twice the clip's length, so a clock that ran on while paused could not still
  // read 0.2 s.
  Run(1.0f);
  EXPECT_NEAR(s->time(), 0.2f, 0.015f);
  s->UnPause();
  EXPECT_TRUE(s->isPlaying());
  // The clock goes on from 0.2 s to 0.45 s, inside the 0.5 s clip, and the next 0.1 s takes it
  // past the end.
  Run(0.25f);
  EXPECT_TRUE(s->isPlaying());
  Run(0.1f);
  EXPECT_FALSE(s->isPlaying()) << "paused time does not count";

  s->Play();
  Run(0.3f);
  s->Stop();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(s->time(), 0);
  s->UnPause();
  EXPECT_FALSE(s->isPlaying()) << "a stopped source does not resume";
  s->Play();
  // Had Play gone on from the 0.3 s reached before Stop, the clock would pass 0.5 s here and the
  // sound would have ended.
  Run(0.45f);
  EXPECT_TRUE(s->isPlaying()) << "Play starts from the beginning";
}

TEST_F(AudioLogic, GlobalPauseHoldsEverySound) {
  struct Case {
    const char* how;
    bool listenerPause, focused;
  };
  // Each case uses one cause alone: the first pauses a focused application, the second loses focus
  // without the pause flag.
  for (const Case& c : {Case{"listener pause", true, true}, Case{"focus lost", false, false}}) {
    AudioSource* s = Source(Tone(0.5f));
    s->Play();
    Run(0.2f);
    AudioListener::pause = c.listenerPause;
    Application::isFocused = c.focused;
    EXPECT_TRUE(Audio::paused()) << c.how;
    // Four times the clip's length passes while held, yet the source must still report that it is
    // playing. This differs from Pause on a source, after which isPlaying is false.
    Run(2.0f);
    EXPECT_TRUE(s->isPlaying()) << c.how << ": held, not stopped";
    EXPECT_NEAR(s->time(), 0.2f, 0.015f) << c.how;
    AudioListener::pause = false;
    Application::isFocused = true;
    // With both causes lifted the clock goes on from 0.2 s: 0.45 s is inside the clip, 0.55 s is
    // past its end.
    Run(0.25f);
    EXPECT_TRUE(s->isPlaying()) << c.how;
    Run(0.1f);
    EXPECT_FALSE(s->isPlaying()) << c.how << ": resumed where it was";
  }
}

TEST_F(AudioLogic, PlaysOnEnableWhenAskedAndStopsOnDisable) {
  AudioSource* none = Source(nullptr);
  none->Play();
  EXPECT_FALSE(none->isPlaying()) << "nothing to play";

  AudioSource* s = Source(Tone(1.f));
  EXPECT_FALSE(s->isPlaying()) << "the clip came after the source was enabled";
  // Switching the object off and on enables the source again, this time with its clip in place, so
  // it starts without a call to Play.
  s->gameObject()->SetActive(false);
  s->gameObject()->SetActive(true);
  EXPECT_TRUE(s->isPlaying());
  s->gameObject()->SetActive(false);
  EXPECT_FALSE(s->isPlaying());
  // With playOnAwake off the same switch leaves the source silent, so the earlier start came from
  // that flag.
  s->playOnAwake = false;
  s->gameObject()->SetActive(true);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioLogic, PanAndPlacementGiveDirectionAndGain) {
  struct Case {
    const char* what;
    float pan, blend, volume;
    Vector3 at;  // the source, the listener at the origin facing +z
    Vector3 direction;
    float gain;
  };
  const float third = 1.f / 3;
  // Directions have -z ahead, so a source in front of the +z listener gives z = -1. Pan sets x and
  // z follows on the unit circle: 0.6 gives -0.8. Placed gain is 1 / distance, held at 1 below 1
  // unit and at 1/500 beyond 500. Half blend takes the gain halfway between 1 and 1/3, which is
  // 2/3, and normalizes the mix of both directions. At full blend pan has no effect, as the case
  // behind the listener shows.
  const Case cases[] = {
      {"centre", 0, 0, 1, {0, 0, 0}, {0, 0, -1}, 1},
      {"full left", -1, 0, 1, {0, 0, 0}, {-1, 0, 0}, 1},
      {"part right", 0.6f, 0, 1, {0, 0, 0}, {0.6f, 0, -0.8f}, 1},
      {"pan beyond the edge", 5, 0, 1, {0, 0, 0}, {1, 0, 0}, 1},
      {"flat ignores position", 0, 0, 0.5f, {30, 0, 0}, {0, 0, -1}, 0.5f},
      {"placed right", 0, 1, 1, {3, 0, 0}, {1, 0, 0}, third},
      {"placed behind", -1, 1, 1, {0, 0, -2}, {0, 0, 1}, 0.5f},
      {"placed above", 0, 1, 1, {0, 4, 0}, {0, 1, 0}, 0.25f},
      {"inside min distance", 0, 1, 1, {0, 0, 0.5f}, {0, 0, -1}, 1},
      {"beyond max distance", 0, 1, 1, {0, 0, 1000}, {0, 0, -1}, 1.f / 500},
      {"half blend", 0, 0.5f, 1, {3, 0, 0}, {0.70710678f, 0, -0.70710678f}, 1 - (1 - third) / 2},
      {"volume is clamped", 0, 0, 3, {0, 0, 0}, {0, 0, -1}, 1},
  };
  for (const Case& c : cases) {
    AudioSource* s = Source(nullptr, c.at);
    s->panStereo = c.pan;
    s->spatialBlend = c.blend;
    s->volume = c.volume;
    // The listener's pose is passed in, so no listener component is needed. The quaternion has w
    // first and is the identity, and the source needs no clip for this calculation.
    VoiceParams p = s->ComputeVoice(Vector3(0, 0, 0), Quaternion(1, 0, 0, 0));
    EXPECT_NEAR(p.direction.x, c.direction.x, 1e-4f) << c.what;
    EXPECT_NEAR(p.direction.y, c.direction.y, 1e-4f) << c.what;
    EXPECT_NEAR(p.direction.z, c.direction.z, 1e-4f) << c.what;
    EXPECT_NEAR(p.gain, c.gain, 1e-4f) << c.what;
    // Mute must bring the gain to exactly 0, so this check allows no tolerance.
    s->mute = true;
    EXPECT_EQ(s->ComputeVoice(Vector3(0, 0, 0), Quaternion(1, 0, 0, 0)).gain, 0) << c.what << " muted";
  }
}

TEST_F(AudioLogic, PlacedSoundIsHeardFromTheListener) {
  GameObject* ears = GameObject::Create("Camera");
  ears->transform()->SetPosition(Vector3(10, 0, 10));
  ears->transform()->SetEulerAngles(Vector3(0, 90, 0));
  // Both points are built from the listener's own axes, 2 units away. A voice computed from world
  // offsets, without undoing the turn of 90 degrees, would fail the direction checks, and 2 units
  // give a gain of 1/2.
  const Vector3 ahead = ears->transform()->position() + ears->transform()->forward() * 2.f;
  const Vector3 right = ears->transform()->position() + ears->transform()->right() * 2.f;
  AudioSource* front = Source(nullptr, ahead);
  AudioSource* side = Source(nullptr, right);
  front->spatialBlend = side->spatialBlend = 1;
  const Vector3 lp = ears->transform()->position();
  const Quaternion lr = ears->transform()->rotation();
  VoiceParams f = front->ComputeVoice(lp, lr), r = side->ComputeVoice(lp, lr);
  EXPECT_NEAR(f.direction.z, -1, 1e-4f);
  EXPECT_NEAR(r.direction.x, 1, 1e-4f);
  EXPECT_NEAR(f.gain, 0.5f, 1e-4f);

  // The most recently enabled listener is the one in use.
  auto* first = ears->AddComponent<AudioListener>();
  auto* second = GameObject::Create("Other")->AddComponent<AudioListener>();
  EXPECT_EQ(AudioListener::Current(), second);
  // Disabling the newest listener hands the role back to the one enabled before it.
  second->SetEnabled(false);
  EXPECT_EQ(AudioListener::Current(), first);
  // Destroying the object takes its listener along. The other one still exists but is disabled, so
  // no listener is current.
  DestroyImmediate(ears);
  EXPECT_EQ(AudioListener::Current(), nullptr);
}

// Points the application's data path at a folder of its own with a sounds directory inside, so
// assets are found by name there. TearDown clears the loaded assets, restores the path and deletes
// the folder.
class AudioFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    Debug::SetConsoleOutput(false);
    RegisterAudioTypes();
    // Loaded assets are shared by name, so a clip from an earlier test must not answer for a file
    // written here.
    Assets::Clear();
    dir_ = fs::temp_directory_path() / ("tarnel-sounds-" + std::to_string(getpid()));
    fs::create_directories(dir_ / "sounds");
    saved_ = Application::dataPath;
    Application::dataPath = dir_.string();
  }
  void TearDown() override {
    Assets::Clear();
    Application::dataPath = saved_;
    fs::remove_all(dir_);
  }
  // Writes a tone with libsndfile in the given container.
  void Write(const std::string& file, int format, int channels, int rate, float seconds) {
    SF_INFO info{};
    info.channels = channels;
    info.samplerate = rate;
    info.format = format;
    const std::string path = (dir_ / "sounds" / file).string();
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(f, nullptr) << sf_strerror(nullptr);
    auto tone = Tone(seconds, 440, channels, rate);
    std::vector<short> s(tone->data().begin(), tone->data().end());
    // The writef call counts frames and not single values, so a stereo tone passes samples()
    // frames while its buffer holds twice as many shorts.
    sf_writef_short(f, s.data(), tone->samples());
    sf_close(f);
  }
  fs::path dir_;
  std::string saved_;
};

TEST_F(AudioFiles, LoadsWavAndOggFromTheSoundsFolder) {
  Write("Beep.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050, 0.25f);
  Write("Wind.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, 44100, 0.5f);
  auto beep = Assets::Load<AudioClip>("Beep");
  ASSERT_TRUE(beep);
  EXPECT_EQ(beep->name, "Beep");
  EXPECT_EQ(beep->channels(), 1);
  EXPECT_EQ(beep->frequency(), 22050);
  // 0.25 * 22050 is 5512.5, and the half frame is dropped.
  EXPECT_EQ(beep->samples(), 5512);
  auto reference = Tone(0.25f, 440, 1, 22050);
  EXPECT_NEAR(beep->data()[100], reference->data()[100], 1) << "16-bit samples come back as written";

  auto wind = Assets::Load<AudioClip>("Wind");
  ASSERT_TRUE(wind);
  EXPECT_EQ(wind->channels(), 2);
  EXPECT_NEAR(wind->length(), 0.5f, 0.01f);
  // The mono version has one value per frame, which for this stereo clip is half of the
  // interleaved data.
  EXPECT_EQ(wind->MonoData().size(), static_cast<size_t>(wind->samples()));

  // Scene data names the clip like any asset.
  Engine::InstallScene(new Scene("Audio"));
  auto* holder = GameObject::Create("Door")->AddComponent<AudioSource>();
  // The clip field is looked up by name and filled through its codec from JSON, with the prefix
  // sound: in front of the asset name. The result must be the very clip loaded above, not a second
  // copy.
  const FieldInfo* field = AudioSource::StaticType().FindField("clip");
  ASSERT_NE(field, nullptr);
  LoadContext ctx;
  ctx.immediate = true;
  std::string error;
  ASSERT_TRUE(field->codec->Read(field->Resolve(holder), nlohmann::json("sound:Beep"), ctx, error)) << error;
  EXPECT_EQ(holder->clip, beep);
  // This fixture's TearDown does not remove a scene, so the test does it before the assets are
  // cleared.
  Engine::InstallScene(nullptr);
}

TEST_F(AudioFiles, BadSoundsAreRefusedWithAReason) {
  struct Case {
    const char* name;
    const char* mentions;
  };
  // A plain name without a file is reported by that name. A name that climbs out of the folder or
  // starts at the root is refused for its form, with a different message.
  const Case cases[] = {
      {"Missing", "Missing"},
      {"../Beep", "bad sound name"},
      {"/etc/passwd", "bad sound name"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(Assets::Load(AudioClip::kAssetKind, c.name, error), nullptr) << c.name;
    EXPECT_NE(error.find(c.mentions), std::string::npos) << c.name << ": " << error;
  }
}

// The FLAC file with its stream information claiming 2^36 - 1 frames: 99 days at 8 kHz.
std::string ClaimingTwoToThe36(std::string flac) {
  // The eight bytes from offset 18 hold the sample rate, channels and bit depth in the upper 28
  // bits and the frame count in the lower 36.
  const size_t at = 4 + 4 + 10;  // after the marker, the block's header, block and frame sizes
  uint64_t v = 0;
  for (size_t i = 0; i < 8; ++i) v = v << 8 | static_cast<uint8_t>(flac[at + i]);
  // Only the lower 36 bits are set to ones, giving 68719476735, so the rate and format stay as the
  // encoder wrote them. The value is read and written back with its highest byte first.
  v |= (uint64_t{1} << 36) - 1;
  for (size_t i = 0; i < 8; ++i) flac[at + 7 - i] = static_cast<char>(v >> (8 * i));
  return flac;
}

// A damaged file is refused by the decoder with a reason, before anything is allocated from its header;
// the sound asset then plays as a moment of silence, with an error line naming the file, so the level
// that names it still loads.
TEST_F(AudioFiles, DamagedSoundsPlayAsSilenceWithAnErrorLine) {
  Write("Good.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 1, 8000, 0.1f);
  std::ifstream in(dir_ / "sounds" / "Good.flac", std::ios::binary);
  const std::string good{std::istreambuf_iterator<char>(in), {}};
  const struct {
    const char* name;
    std::string bytes;
    // This text must appear both in the error returned by LoadFile and in the logged line.
    const char* why;
  } cases[] = {
      {"Broken.wav", "RIFF but not really a sound", "Broken.wav"},
      {"Huge.flac", ClaimingTwoToThe36(good), "its header claims 68719476735 frames"},
  };
  std::vector<std::string> errors;
  const int listener = Debug::AddListener([&errors](LogLevel l, std::string_view m) {
    // Other log levels are left out, so the count of one below is about errors alone.
    if (l == LogLevel::Error) errors.emplace_back(m);
  });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(dir_ / "sounds" / c.name, std::ios::binary) << c.bytes;
    std::string error;
    EXPECT_EQ(AudioClip::LoadFile((dir_ / "sounds" / c.name).string(), error), nullptr);
    EXPECT_NE(error.find(c.why), std::string::npos) << error;
    // Forgets whatever the direct load may have logged, so the count below covers the asset load
    // only.
    errors.clear();
    // Assets are named without their extension: Broken.wav is loaded as Broken.
    const std::string name = fs::path(c.name).stem().string();
    auto clip = Assets::Load<AudioClip>(name);
    ASSERT_TRUE(clip);
    // The clip is a real object and not null, but it holds one sample at most.
    EXPECT_LE(clip->samples(), 1);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(c.why), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("plays as silence"), std::string::npos) << errors[0];
  }
  Debug::RemoveListener(listener);
}

TEST(AudioFallback, WithoutADeviceSoundsStillKeepTime) {
  // The wave writer with no file to write refuses to open, like a machine without a sound card.
  const fs::path conf = fs::temp_directory_path() / ("tarnel-nodevice-" + std::to_string(getpid()) + ".conf");
  std::ofstream(conf) << "[wave]\nfile =\n";
  setenv("ALSOFT_DRIVERS", "wave", 1);
  setenv("ALSOFT_CONF", conf.c_str(), 1);
  Debug::SetConsoleOutput(false);
  std::vector<std::string> warnings;
  int id = Debug::AddListener([&](LogLevel l, std::string_view m) {
    if (l == LogLevel::Warning) warnings.emplace_back(m);
  });
  // The warning is given while the output opens, so the listener is added before this call and the
  // configuration file is removed only after it.
  Audio::Initialize(false);
  Debug::RemoveListener(id);
  fs::remove(conf);
  EXPECT_STREQ(Audio::BackendName(), "null");
  EXPECT_EQ(warnings.size(), 1u);

  RegisterAudioTypes();
  Engine::InstallScene(new Scene("Audio"));
  auto* s = GameObject::Create("S")->AddComponent<AudioSource>();
  s->clip = Tone(0.3f);
  s->Play();
  // 25 steps of 10 ms reach 0.25 s, inside the 0.3 s clip; 10 more reach 0.35 s, past its end.
  for (int i = 0; i < 25; ++i) Audio::Update(0.01f);
  EXPECT_TRUE(s->isPlaying());
  for (int i = 0; i < 10; ++i) Audio::Update(0.01f);
  EXPECT_FALSE(s->isPlaying());
  Engine::InstallScene(nullptr);
  Audio::Shutdown();
}

TEST(AudioFallback, WithoutASoundCardOneWarningAndTheLibrariesTalkToTheLogFile) {
  // ALSA with no configuration to read fails on any machine, and says so at length on stderr.
  setenv("ALSOFT_DRIVERS", "alsa", 1);
  setenv("ALSA_CONFIG_PATH", "/nonexistent/tarnel-test/alsa.conf", 1);
  const fs::path log = fs::temp_directory_path() / ("tarnel-sound-" + std::to_string(getpid()) + ".log");
  // A log left by an earlier process with the same id must not supply the text looked for at the
  // end.
  fs::remove(log);
  Debug::SetConsoleOutput(false);
  std::vector<std::string> lines;
  // Lines of every level are collected, since the whole failure may produce just one.
  int id = Debug::AddListener([&](LogLevel l, std::string_view m) { lines.emplace_back(m); });
  // What reaches the terminal's stderr while the device is opened.
  std::fflush(stderr);
  std::FILE* err = std::tmpfile();
  ASSERT_NE(err, nullptr);
  // Libraries write to the process's stderr by themselves, so the descriptor itself is redirected
  // to a temporary file. The copy kept here is what brings the terminal back.
  const int saved = dup(STDERR_FILENO);
  dup2(fileno(err), STDERR_FILENO);
  Audio::Initialize(false, log.string());
  // Text still buffered must go out before the descriptor is switched back, or it would reach the
  // terminal and be missed.
  std::fflush(stderr);
  dup2(saved, STDERR_FILENO);
  close(saved);
  // The duplicated descriptor shares its file position, which stands after any captured text.
  std::rewind(err);
  std::string printed;
  for (int c; (c = std::fgetc(err)) != EOF;) printed += static_cast<char>(c);
  std::fclose(err);
  Debug::RemoveListener(id);
  const bool opened = std::string(Audio::BackendName()) != "null";
  // The output is closed and the variable unset before the possible skip, because the skip returns
  // from the test at once.
  Audio::Shutdown();
  unsetenv("ALSA_CONFIG_PATH");
  if (opened) GTEST_SKIP() << "this OpenAL opened a device anyway";

  EXPECT_EQ(printed, "") << "library chatter on the terminal";
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("sound is off"), std::string::npos) << lines[0];
  std::ifstream in(log);
  const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The library's own words are kept in the log file behind a prefix, while the single line for
  // the user only says that sound is off.
  EXPECT_NE(kept.find("[sound library] ALSA lib"), std::string::npos) << kept;
  fs::remove(log);
}

}  // namespace
