// Plays through real OpenAL output and reads back what its wave writer recorded. The writer mixes in real
// time, so each take waits a few hundred milliseconds; the checks compare lengths and energies of what
// was mixed, never wall-clock time.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "Tones.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Samples at or below this magnitude count as silence.
constexpr float kSilence = 1e-3f;

// One recording split into two channels of equal length, so an index is a frame. If the file could
// not be opened, both channels are empty and rate stays 0.
struct Take {
  std::vector<float> left, right;
  int rate = 0;

  size_t frames() const { return left.size(); }
  bool Sounds(size_t i) const { return std::fabs(left[i]) > kSilence || std::fabs(right[i]) > kSilence; }
  size_t SoundingFrames() const {
    size_t n = 0;
    for (size_t i = 0; i < frames(); ++i) n += Sounds(i);
    return n;
  }
  // The sum of squares grows with the square of the amplitude: half the volume gives a quarter of
  // the energy.
  double Energy(const std::vector<float>& ch) const {
    double e = 0;
    for (float x : ch) e += double(x) * x;
    return e;
  }
  // Longest run of silence that has sound on both sides.
  size_t LongestGap() const {
    // A run reaches best only when a sounding frame ends it and another came before it. With 5
    // silent frames, a sound, 3 silent, a sound and 9 silent, the result is 3.
    size_t best = 0, run = 0;
    bool seen = false;
    for (size_t i = 0; i < frames(); ++i) {
      if (Sounds(i)) {
        if (seen) best = std::max(best, run);
        seen = true;
        run = 0;
      } else {
        ++run;
      }
    }
    return best;
  }
  bool SilentTail(float seconds) const {
    const size_t n = static_cast<size_t>(seconds * static_cast<float>(rate));
    if (n > frames()) return false;
    for (size_t i = frames() - n; i < frames(); ++i)
      if (Sounds(i)) return false;
    return true;
  }
  // Sign changes of the left channel per sounding frame: proportional to the frequency heard.
  double CrossingsPerFrame() const {
    size_t crossings = 0;
    float last = 0;
    for (float x : left) {
      // Samples near zero are skipped without touching last, so 0.5, 0.0005, -0.5 counts as one
      // crossing.
      if (std::fabs(x) <= kSilence) continue;
      if (last != 0 && (x > 0) != (last > 0)) ++crossings;
      last = x;
    }
    return static_cast<double>(crossings) / static_cast<double>(std::max<size_t>(SoundingFrames(), 1));
  }
};

void Wait(int ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Shares one OpenAL Soft configuration across the suite, while each take opens and closes the
// output through Record. A take's lambda runs only after the output is open.
class AudioOutput : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const std::string tag = std::to_string(getpid());
    wav_ = fs::temp_directory_path() / ("tarnel-audio-" + tag + ".wav");
    conf_ = fs::temp_directory_path() / ("tarnel-audio-" + tag + ".conf");
    // Plain two-speaker panning at a fixed rate, so the numbers below hold on any machine.
    std::ofstream(conf_) << "[general]\nchannels = stereo\nfrequency = 44100\nhrtf = false\n"
                            "stereo-mode = speakers\nstereo-encoding = panpot\n"
                            "[wave]\nfile = "
                         << wav_.string() << "\n";
    // OpenAL Soft takes its driver and configuration from these variables, so they are set before
    // SetUp opens the output for the first time.
    setenv("ALSOFT_DRIVERS", "wave", 1);
    setenv("ALSOFT_CONF", conf_.c_str(), 1);
  }
  static void TearDownTestSuite() {
    fs::remove(wav_);
    fs::remove(conf_);
  }
  void SetUp() override {
    Debug::SetConsoleOutput(false);
    RegisterAudioTypes();
    AudioListener::pause = false;
    AudioListener::volume = 1;
    Application::isFocused = true;
    // A trial opening shows whether the wave writer works here. It is closed again at once, since
    // Record opens the output for itself.
    Audio::Initialize(true);
    const bool real = std::string(Audio::BackendName()) == "openal";
    Audio::Shutdown();
    if (!real) GTEST_SKIP() << "OpenAL's wave writer is not available";
    Engine::InstallScene(new Scene("Audio"));
  }
  void TearDown() override {
    Engine::InstallScene(nullptr);
    Audio::Shutdown();
    AudioListener::pause = false;
  }


  // Opens the recording output, runs the scene of the take, closes the output and reads the file.
  static Take Record(const std::function<void()>& take) {
    Audio::Initialize(true);
    take();
    // Closing the output ends the recording, so the file is complete when it is read.
    Audio::Shutdown();
    Take t;
    SF_INFO info{};
    SNDFILE* f = sf_open(wav_.c_str(), SFM_READ, &info);
    if (!f) {
      // A function that returns a value cannot use a fatal ASSERT, so it notes the failure and
      // hands back an empty take.
      ADD_FAILURE() << "no recording at " << wav_;
      return t;
    }
    EXPECT_EQ(info.channels, 2);
    std::vector<float> all(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
    const sf_count_t got = sf_readf_float(f, all.data(), info.frames);
    sf_close(f);
    t.rate = info.samplerate;
    // Samples are interleaved: frame i sits at 2i and 2i + 1. Only frames really read are copied,
    // and none if the channel count is not two.
    for (sf_count_t i = 0; i < got && info.channels == 2; ++i) {
      t.left.push_back(all[static_cast<size_t>(2 * i)]);
      t.right.push_back(all[static_cast<size_t>(2 * i + 1)]);
    }
    return t;
  }

  static inline fs::path wav_, conf_;
};

TEST_F(AudioOutput, PlayedClipIsHeardForItsLength) {
  Take t = Record([] {
    Source(Tone(0.2f))->Play();
    // A 0.2 s clip within 450 ms of waiting leaves about 250 ms for the silent tail checked below.
    Wait(450);
  });
  ASSERT_GT(t.rate, 0);
  const double seconds = static_cast<double>(t.SoundingFrames()) / t.rate;
  EXPECT_NEAR(seconds, 0.2, 0.03);
  EXPECT_TRUE(t.SilentTail(0.1f)) << "a clip without loop ends by itself";
  EXPECT_GT(t.Energy(t.left), 10.0);
}

TEST_F(AudioOutput, EngineFramesDriveThePlayClock) {
  AudioSource* s = nullptr;
  Take t = Record([&] {
    s = Source(Tone(0.25f));
    s->Play();
    // Each frame moves the play clock by 0.1 s without waiting: 0.2 s is still inside the 0.25 s
    // clip, 0.3 s is past it. The wait at the end gives the mixer time to play the whole clip.
    Engine::RunFrame(0.1f);
    Engine::RunFrame(0.1f);
    EXPECT_TRUE(s->isPlaying());
    Engine::RunFrame(0.1f);
    EXPECT_FALSE(s->isPlaying());
    Wait(400);
  });
  EXPECT_NEAR(static_cast<double>(t.SoundingFrames()) / t.rate, 0.25, 0.03) << "the clock never cuts a sound";
}

TEST_F(AudioOutput, StopPauseAndGlobalPauseSilenceTheOutput) {
  // Stop and Pause act on the source directly; the two global ways set a flag and then run an
  // Update to carry it to the output.
  const std::pair<const char*, std::function<void(AudioSource*)>> ways[] = {
      {"Stop", [](AudioSource* s) { s->Stop(); }},
      {"Pause", [](AudioSource* s) { s->Pause(); }},
      {"global pause",
       [](AudioSource*) {
         AudioListener::pause = true;
         Audio::Update(0.01f);
       }},
      {"focus lost",
       [](AudioSource*) {
         Application::isFocused = false;
         Audio::Update(0.01f);
       }},
  };
  for (const auto& [how, silence] : ways) {
    Take t = Record([&, silence = silence] {
      AudioSource* s = Source(Tone(0.1f));
      // Looping keeps the 0.1 s clip sounding, so the silence afterwards comes from the way under
      // test and not from the clip's end.
      s->loop = true;
      s->Play();
      Wait(250);
      silence(s);
      Wait(300);
    });
    // Both flags are static and would otherwise hold the next take from its start.
    AudioListener::pause = false;
    Application::isFocused = true;
    EXPECT_GT(t.SoundingFrames(), static_cast<size_t>(t.rate / 10)) << how << ": sounded before";
    EXPECT_TRUE(t.SilentTail(0.15f)) << how << ": silent after";
  }
}

TEST_F(AudioOutput, GlobalPauseResumesTheSameSounds) {
  Take t = Record([] {
    AudioSource* s = Source(Tone(0.1f));
    s->loop = true;
    s->Play();
    Wait(150);
    // Play is not called again after this, so the sound at the end comes from the resumed loop.
    // The gap must exceed 0.2 s of the 300 ms pause.
    AudioListener::pause = true;
    Audio::Update(0.01f);
    Wait(300);
    AudioListener::pause = false;
    Audio::Update(0.01f);
    Wait(150);
  });
  EXPECT_GT(t.LongestGap(), static_cast<size_t>(t.rate / 5)) << "a silent stretch between two sounding ones";
  EXPECT_FALSE(t.SilentTail(0.05f)) << "sounding again at the end";
}

TEST_F(AudioOutput, PanAndPlacementMoveEnergyToOneSide) {
  struct Case {
    const char* what;
    float pan, blend;
    Vector3 at;
    int channels;
    int side;  // -1 left, 0 balanced, 1 right
  };
  const Case cases[] = {
      {"centre", 0, 0, {0, 0, 0}, 1, 0},
      {"pan left", -1, 0, {0, 0, 0}, 1, -1},
      {"pan right", 1, 0, {0, 0, 0}, 1, 1},
      {"stereo clip panned left", -1, 0, {0, 0, 0}, 2, -1},
      {"placed to the right", 0, 1, {4, 0, 0}, 1, 1},
      {"placed to the left", 0, 1, {-4, 0, 0}, 1, -1},
  };
  for (const Case& c : cases) {
    Take t = Record([&] {
      GameObject::Create("Camera")->AddComponent<AudioListener>();
      AudioSource* s = Source(Tone(0.2f, 440, c.channels), c.at);
      s->panStereo = c.pan;
      s->spatialBlend = c.blend;
      s->Play();
      Wait(350);
    });
    const double l = t.Energy(t.left), r = t.Energy(t.right);
    // Without this check a silent take would leave the balance below at 0 / 0.
    ASSERT_GT(l + r, 1.0) << c.what << ": nothing was heard";
    if (c.side < 0) {
      EXPECT_GT(l, 20 * r) << c.what;
    } else if (c.side > 0) {
      EXPECT_GT(r, 20 * l) << c.what;
    } else {
      EXPECT_NEAR(l / r, 1.0, 0.05) << c.what;
    }
    // A new scene keeps this case's listener and source out of the next one.
    Engine::InstallScene(new Scene("Audio"));
  }
}

TEST_F(AudioOutput, PitchShortensTheClipAndRaisesItsTone) {
  auto take = [this](float pitch) {
    return Record([pitch] {
      AudioSource* s = Source(Tone(0.2f, 440));
      s->pitch = pitch;
      s->Play();
      Wait(400);
    });
  };
  // At pitch 2 the 0.2 s clip lasts 0.1 s, about 4410 sounding frames against 8820, and its sign
  // changes come twice as densely.
  Take normal = take(1), high = take(2);
  ASSERT_GT(high.SoundingFrames(), 0u);
  const double shorter = double(normal.SoundingFrames()) / double(high.SoundingFrames());
  const double higher = high.CrossingsPerFrame() / normal.CrossingsPerFrame();
  EXPECT_NEAR(shorter, 2.0, 0.2);
  EXPECT_NEAR(higher, 2.0, 0.2);
}

TEST_F(AudioOutput, ListenerVolumeScalesEverything) {
  auto take = [this](float volume) {
    return Record([volume] {
      AudioListener::volume = volume;
      // An update of 0 s lets the output take up the volume before the sound starts, without
      // moving the clock.
      Audio::Update(0);
      Source(Tone(0.2f))->Play();
      Wait(350);
    });
  };
  Take full = take(1), half = take(0.5f);
  AudioListener::volume = 1;
  EXPECT_NEAR(half.Energy(half.left) / full.Energy(full.left), 0.25, 0.03);
}

}  // namespace
