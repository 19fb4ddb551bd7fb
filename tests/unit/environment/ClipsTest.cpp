// The shipped sounds, listened to by numbers: each must have the shape of what it names (where its
// energy lies, how it starts and dies away, how its pitch moves), so none is a beep in disguise.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <numeric>

#include "engine/audio/AudioClip.h"
#include "tools/sfx/Analysis.h"
#include "tools/sfx/Recipes.h"

using namespace sfx;

namespace {

const std::filesystem::path kSounds = std::filesystem::path(TARNEL_DATA_DIR) / "sounds";

struct Heard {
  Buffer x;
  float rate = 0;
  Spectrogram s;
  std::vector<float> rms;  // 10 ms frames
  float Seconds() const { return static_cast<float>(x.size()) / rate; }
  float Peak() const {
    float m = 0;
    for (float v : x) m = std::max(m, std::abs(v));
    return m;
  }
  // Seconds of the loudest 10 ms.
  float LoudestAt() const {
    return 0.01f * static_cast<float>(std::max_element(rms.begin(), rms.end()) - rms.begin());
  }
  // Separate bursts: 10 ms frames above `share` of the loudest one, at least `gap` seconds apart.
  std::vector<float> Bursts(float share, float gap) const {
    const float top = *std::max_element(rms.begin(), rms.end());
    std::vector<float> at;
    for (size_t i = 1; i + 1 < rms.size(); ++i) {
      const float t = 0.01f * static_cast<float>(i);
      if (rms[i] < share * top || rms[i] < rms[i - 1] || rms[i] < rms[i + 1]) continue;
      if (!at.empty() && t - at.back() < gap) {
        if (rms[i] > rms[static_cast<size_t>(at.back() / 0.01f + 0.5f)]) at.back() = t;
        continue;
      }
      at.push_back(t);
    }
    return at;
  }
  // Seconds from the loudest 10 ms until the level stays below -30 dB of it.
  float Ring() const {
    const size_t p = static_cast<size_t>(std::max_element(rms.begin(), rms.end()) - rms.begin());
    size_t last = p;
    for (size_t i = p; i < rms.size(); ++i)
      if (rms[i] > rms[p] * 0.0316f) last = i;
    return 0.01f * static_cast<float>(last - p);
  }
  size_t FrameAt(float seconds) const {
    const auto f =
        static_cast<size_t>(std::max(0.f, seconds * rate - s.size / 2.f) / static_cast<float>(s.hop));
    return std::min(f, s.frames.size() - 1);
  }
  // Mean flatness of the frames within 20 dB of the loudest, in lo..hi Hz.
  float Flatness(float lo = 100, float hi = 10000) const {
    std::vector<double> e(s.frames.size());
    for (size_t f = 0; f < e.size(); ++f)
      for (float v : s.frames[f]) e[f] += static_cast<double>(v) * v;
    const double top = *std::max_element(e.begin(), e.end());
    double sum = 0;
    int n = 0;
    for (size_t f = 0; f < e.size(); ++f)
      if (e[f] > top * 0.01) sum += sfx::Flatness(s, f, lo, hi), ++n;
    return n ? static_cast<float>(sum / n) : 0.f;
  }
};

Heard Listen(const std::string& name) {
  std::string error;
  auto clip = engine::AudioClip::LoadFile((kSounds / (name + ".ogg")).string(), error);
  Heard h;
  if (!clip) {
    ADD_FAILURE() << error;
    return h;
  }
  EXPECT_EQ(clip->channels(), 1) << name;
  h.rate = static_cast<float>(clip->frequency());
  for (int16_t v : clip->data()) h.x.push_back(static_cast<float>(v) / 32768.f);
  h.s = Analyse(h.x, h.rate);
  h.rms = RmsEnvelope(h.x, h.rate);
  return h;
}

TEST(Clips, TheFolderHoldsExactlyTheGeneratedClips) {
  std::vector<std::string> shipped, made = ClipNames();
  for (const auto& e : std::filesystem::directory_iterator(kSounds))
    shipped.push_back(e.path().stem().string());
  std::sort(shipped.begin(), shipped.end());
  std::sort(made.begin(), made.end());
  EXPECT_EQ(shipped, made);
}

// Levels that play well side by side, and no clicks where a clip starts, stops or loops.
TEST(Clips, LevelsAndEdges) {
  for (const std::string& name : ClipNames()) {
    SCOPED_TRACE(name);
    const Heard h = Listen(name);
    ASSERT_FALSE(h.x.empty());
    EXPECT_GT(h.Peak(), 0.3f);
    EXPECT_LT(h.Peak(), 0.99f);
    if (Loops(name)) {
      // The last and the first 100 ms join smoothly and at the same level.
      EXPECT_LT(std::abs(h.x.back() - h.x.front()), 0.05f);
      const float head = std::accumulate(h.rms.begin(), h.rms.begin() + 10, 0.f);
      const float tail = std::accumulate(h.rms.end() - 10, h.rms.end(), 0.f);
      const bool silentSeam = h.rms.front() < 0.001f && h.rms.back() < 0.001f;  // loops through a pause
      if (!silentSeam) {
        EXPECT_LT(std::max(head, tail) / std::max(1e-6f, std::min(head, tail)), 1.5f);
      }
    } else {
      EXPECT_LT(std::abs(h.x.front()), 0.02f);
      EXPECT_LT(std::abs(h.x.back()), 0.02f);
    }
  }
  // Each clip keeps the level it was made at: the drones lie under the slam of a door.
  EXPECT_LT(Listen("Ambient_Bunker").Peak(), 0.6f);
  EXPECT_GT(Listen("Door_Close").Peak(), 0.75f);
  EXPECT_NEAR(Listen("Step_Wood_1").Peak(), 0.7f, 0.05f);
}

TEST(Clips, FootstepsStrikeAndTakeTheColourOfTheGround) {
  struct Ground {
    const char* material;
    float centroidLo, centroidHi;  // Hz, over the whole clip
    float minFlatness;             // noise-like, not a tone (the metal rings, so it has none)
  };
  const Ground grounds[] = {{"Concrete", 1000, 3000, 0.05f}, {"Metal", 600, 2500, 0},
                            {"Wood", 350, 900, 0.01f},       {"Soil", 120, 450, 0.01f},
                            {"Grass", 3000, 8000, 0.2f},     {"Water", 600, 2000, 0.02f}};
  std::map<std::string, float> centroid, ring;
  for (const Ground& g : grounds)
    for (int v = 1; v <= kStepVariants; ++v) {
      const std::string name = std::string("Step_") + g.material + "_" + std::to_string(v);
      SCOPED_TRACE(name);
      const Heard h = Listen(name);
      EXPECT_GT(h.Seconds(), 0.3f);
      EXPECT_LT(h.Seconds(), 0.8f);
      EXPECT_LT(h.LoudestAt(), 0.06f);  // a strike: loudest at once
      const float c = Centroid(h.s);
      EXPECT_GT(c, g.centroidLo);
      EXPECT_LT(c, g.centroidHi);
      // Noise-like around where its energy lies (a tone there would give about 0.001).
      EXPECT_GE(h.Flatness(c / 3, 2 * c), g.minFlatness) << h.Flatness(c / 3, 2 * c);
      centroid[g.material] += c / kStepVariants;
      ring[g.material] += h.Ring() / kStepVariants;
    }
  // Dull earth, then wood, then concrete, then the bright rustle of grass.
  EXPECT_LT(centroid["Soil"], centroid["Wood"]);
  EXPECT_LT(centroid["Wood"], centroid["Concrete"]);
  EXPECT_LT(centroid["Concrete"], centroid["Grass"]);
  // Metal rings on long after a step on concrete has died.
  EXPECT_GT(ring["Metal"], 2 * ring["Concrete"]);
  // and its tail is a few clear partials, not noise.
  const Heard metal = Listen("Step_Metal_1");
  EXPECT_LT(Flatness(metal.s, metal.FrameAt(0.35f), 200, 6000), 0.02f);
  // Water bubbles: the splash lies in the middle band.
  EXPECT_GT(BandShare(Listen("Step_Water_2").s, 250, 2500), 0.6f);
}

TEST(Clips, Doors) {
  const Heard open = Listen("Door_Open"), close = Listen("Door_Close"), locked = Listen("Door_Locked");
  // Opening creaks for over a second, not a click.
  EXPECT_GT(open.Seconds(), 1.2f);
  double late = 0, all = 0;
  for (size_t i = 0; i < open.rms.size(); ++i) {
    const double e = static_cast<double>(open.rms[i]) * open.rms[i];
    all += e;
    if (i >= 30) late += e;
  }
  EXPECT_GT(late / all, 0.5);
  EXPECT_GT(Centroid(open.s), 800);
  EXPECT_GT(open.Flatness(), 0.005f);
  // Closing: the creak first, then the slam, which is low and the loudest part.
  EXPECT_GT(close.LoudestAt(), 0.35f);
  EXPECT_LT(close.LoudestAt(), 0.5f);
  EXPECT_GT(BandShare(close.s, 0, 250), 0.5f);
  // Locked: the handle tried four times against the bolt.
  EXPECT_EQ(locked.Bursts(0.4f, 0.1f).size(), 4u);
}

TEST(Clips, KeysJingleBrightly) {
  const Heard key = Listen("Key");
  EXPECT_GT(BandShare(key.s, 2000, 20000), 0.8f);
  EXPECT_GE(key.Bursts(0.2f, 0.02f).size(), 5u);
}

TEST(Clips, RadioBurstIsBrokenStaticInTheVoiceBand) {
  const Heard radio = Listen("Radio_Burst");
  EXPECT_GT(BandShare(radio.s, 300, 3200), 0.75f);
  EXPECT_LT(BandShare(radio.s, 0, 200), 0.05f);
  EXPECT_GT(radio.Flatness(400, 2800), 0.05f) << radio.Flatness(400, 2800);
  // The level jumps and drops out: far from a steady hiss.
  std::vector<float> body(radio.rms.begin() + 10, radio.rms.begin() + 120);
  const float mean = std::accumulate(body.begin(), body.end(), 0.f) / static_cast<float>(body.size());
  float var = 0;
  for (float v : body) var += (v - mean) * (v - mean);
  EXPECT_GT(std::sqrt(var / static_cast<float>(body.size())) / mean, 0.2f);
}

TEST(Clips, WolfHowlRisesHoldsAndFalls) {
  const Heard howl = Listen("Wolf_Howl");
  EXPECT_GT(howl.Seconds(), 3.f);
  auto pitch = [&](float t) { return DominantHz(howl.s, howl.FrameAt(t), 150, 1200); };
  EXPECT_GT(pitch(0.8f), pitch(0.15f) + 150);
  EXPECT_NEAR(pitch(1.5f), pitch(0.8f), 40);
  EXPECT_LT(pitch(3.3f), pitch(1.5f) - 120);
  EXPECT_LT(howl.Flatness(), 0.05f);               // a voice with harmonics, not a hiss
  EXPECT_GT(BandShare(howl.s, 700, 3000), 0.05f);  // and not a bare sine: its harmonics carry weight
}

TEST(Clips, HeartbeatIsTwoLowDoubleThumps) {
  const Heard heart = Listen("Heartbeat");
  EXPECT_GT(BandShare(heart.s, 0, 200), 0.9f);
  const auto thumps = heart.Bursts(0.3f, 0.15f);
  ASSERT_EQ(thumps.size(), 4u);
  EXPECT_NEAR(thumps[1] - thumps[0], 0.27f, 0.04f);  // lub-dub
  EXPECT_NEAR(thumps[2] - thumps[0], 60.f / 70, 0.04f);
  EXPECT_NEAR(heart.Seconds(), 2 * 60.f / 70, 0.01f);  // loops at seventy a minute
}

TEST(Clips, AmbienceDronesLoopAndSitWhereTheyShould) {
  const Heard wind = Listen("Ambient_Wind"), dark = Listen("Ambient_Void");
  for (const Heard* h : {&wind, &dark}) EXPECT_NEAR(h->Seconds(), 8.f, 0.05f);
  // The wind's colour keeps moving.
  std::vector<float> c;
  for (size_t f = 0; f < wind.s.frames.size(); f += 8) c.push_back(Centroid(wind.s, f));
  const auto [lo, hi] = std::minmax_element(c.begin(), c.end());
  EXPECT_GT(*hi - *lo, 150);
  EXPECT_GT(BandShare(wind.s, 200, 2000), 0.4f);
  EXPECT_GT(wind.Flatness(), 0.02f);
  // The dark realm is almost all below hearing's floor of comfort.
  EXPECT_GT(BandShare(dark.s, 0, 150), 0.8f);
}

// The fight: a shot cracks and booms at once and rings off the walls; a reload is a few clicks of metal;
// a knife swing swells and dies as air; a husk's blow comes after its breath and lands low; its cry
// glides down; a wisp's whisper is breath shaped into vowels; a crawler slaps and chatters.
TEST(Clips, WeaponsAndCreaturesSoundLikeWhatTheyDo) {
  const Heard shot = Listen("Gun_Shot");
  EXPECT_LT(shot.LoudestAt(), 0.02f);
  EXPECT_GT(BandShare(shot.s, 0, 1000), 0.5f) << BandShare(shot.s, 0, 1000);
  EXPECT_GT(BandShare(shot.s, 2500, 20000), 0.02f) << BandShare(shot.s, 2500, 20000);  // the crack
  EXPECT_GT(shot.Ring(), 0.2f) << shot.Ring();

  const Heard reload = Listen("Gun_Reload");
  // Out, in with a knock, and the slide racked (its two clicks lie 60 ms apart and may read as one).
  const size_t clicks = reload.Bursts(0.3f, 0.04f).size();
  EXPECT_GE(clicks, 3u);
  EXPECT_LE(clicks, 4u);
  EXPECT_GT(Centroid(reload.s), 1000) << Centroid(reload.s);

  const Heard knife = Listen("Knife_Swing");
  EXPECT_LT(knife.Seconds(), 0.4f);
  EXPECT_GT(knife.LoudestAt(), 0.06f);  // a swell, not a strike
  EXPECT_LT(knife.LoudestAt(), 0.2f);
  EXPECT_GT(BandShare(knife.s, 700, 3000), 0.6f) << BandShare(knife.s, 700, 3000);
  EXPECT_GT(knife.Flatness(700, 3000), 0.05f) << knife.Flatness(700, 3000);

  const Heard blow = Listen("Husk_Strike");
  EXPECT_GT(blow.LoudestAt(), 0.15f);  // the breath first, then the hit
  EXPECT_LT(blow.LoudestAt(), 0.3f);
  EXPECT_LT(Centroid(blow.s), Centroid(knife.s));

  const Heard hurt = Listen("Husk_Hurt");
  auto cry = [&](float t) { return DominantHz(hurt.s, hurt.FrameAt(t), 120, 400); };
  EXPECT_GT(cry(0.15f), cry(0.55f) + 50) << cry(0.15f) << " " << cry(0.55f);
  EXPECT_LT(hurt.Flatness(100, 1000), 0.05f) << hurt.Flatness(100, 1000);  // voiced, not a hiss

  const Heard wisp = Listen("Wisp_Strike");
  EXPECT_GT(wisp.Seconds(), 1.f);
  EXPECT_GT(BandShare(wisp.s, 500, 3000), 0.6f) << BandShare(wisp.s, 500, 3000);
  EXPECT_GT(wisp.Flatness(500, 3000), 0.01f) << wisp.Flatness(500, 3000);
  EXPECT_GT(wisp.LoudestAt(), 0.2f);  // it comes on slowly

  // A crawler's blow lands first, two hands slapped down low, and only then its throat clicks; its cry
  // climbs where the husk's falls, and chatters rather than holds.
  const Heard slap = Listen("Crawler_Strike");
  EXPECT_LT(slap.LoudestAt(), 0.05f);
  const auto hands = slap.Bursts(0.4f, 0.05f);
  ASSERT_GE(hands.size(), 2u);
  EXPECT_NEAR(hands[1] - hands[0], 0.1f, 0.03f);
  EXPECT_GT(BandShare(slap.s, 0, 500), 0.5f) << BandShare(slap.s, 0, 500);
  const Heard chatter = Listen("Crawler_Hurt");
  auto squeal = [&](float t) { return DominantHz(chatter.s, chatter.FrameAt(t), 400, 1400); };
  EXPECT_GT(squeal(0.6f), squeal(0.15f) + 150) << squeal(0.15f) << " " << squeal(0.6f);
  EXPECT_GE(chatter.Bursts(0.3f, 0.05f).size(), 6u);  // fourteen clicks a second
}

}  // namespace

namespace {

// Distant events in a bed: 100 ms stretches at least `factor` times louder than the median of the 4 s
// around them, counted once per second at most.
std::vector<float> EventsOver(const Heard& h, float factor) {
  std::vector<float> level;
  for (size_t i = 0; i + 10 <= h.rms.size(); i += 10)
    level.push_back(std::accumulate(h.rms.begin() + static_cast<long>(i),
                                    h.rms.begin() + static_cast<long>(i + 10), 0.f));
  std::vector<float> at;
  const size_t half = 20;
  for (size_t i = half; i + half < level.size(); ++i) {
    std::vector<float> around(level.begin() + static_cast<long>(i - half),
                              level.begin() + static_cast<long>(i + half));
    std::nth_element(around.begin(), around.begin() + static_cast<long>(half), around.end());
    const float t = 0.1f * static_cast<float>(i);
    if (level[i] > factor * around[half] && (at.empty() || t - at.back() > 1)) at.push_back(t);
  }
  return at;
}

}  // namespace

// The open levels' beds: long loops whose level swells and sinks over seconds (never flutters), with a
// few things heard far off inside each; each sits where its place does.
TEST(Clips, LevelBedsSwellSlowlyAndCarryDistantEvents) {
  const Heard forest = Listen("Ambient_Forest"), town = Listen("Ambient_Town"),
              realm = Listen("Ambient_Realm"), bunker = Listen("Ambient_Bunker");
  for (const Heard* h : {&forest, &town, &realm, &bunker}) {
    EXPECT_NEAR(h->Seconds(), 30.f, 0.05f);
    std::vector<float> second;  // level of each second
    for (size_t i = 0; i + 100 <= h->rms.size(); i += 100)
      second.push_back(std::accumulate(h->rms.begin() + static_cast<long>(i),
                                       h->rms.begin() + static_cast<long>(i + 100), 0.f));
    const auto [lo, hi] = std::minmax_element(second.begin(), second.end());
    EXPECT_GT(*hi / *lo, 1.3f) << "the bed changes over its loop";
    int jumps = 0;
    for (size_t i = 1; i < second.size(); ++i)
      jumps += std::max(second[i], second[i - 1]) / std::min(second[i], second[i - 1]) > 2;
    EXPECT_LE(jumps, 4) << "the level changes slowly, outside the few events";
    const auto events = EventsOver(*h, 1.8f);
    EXPECT_GE(events.size(), 2u);
    EXPECT_LE(events.size(), 8u) << "events are occasional";
  }
  EXPECT_GT(BandShare(forest.s, 200, 2000), 0.5f);                                  // wind in branches
  EXPECT_GT(BandShare(town.s, 2000, 20000), 2 * BandShare(forest.s, 2000, 20000));  // dry, sandy, crackling
  EXPECT_GT(BandShare(realm.s, 0, 150), 0.8f);  // the dark realm stays below comfort
  // The base hums at the mains frequency.
  EXPECT_GT(BandShare(bunker.s, 0, 300), 0.8f);
  EXPECT_GT(BandShare(bunker.s, 40, 60) + BandShare(bunker.s, 90, 110), 0.1f);
}

TEST(Clips, WolvesOfTheForest) {
  const Heard pack = Listen("Wolf_howling"), growl = Listen("Wolf");
  // Three howls one after another, each a voice in the howl's range.
  EXPECT_EQ(pack.Bursts(0.5f, 0.9f).size(), 3u);
  EXPECT_GT(DominantHz(pack.s, LoudestFrame(pack.s), 100, 3000), 280);
  EXPECT_LT(DominantHz(pack.s, LoudestFrame(pack.s), 100, 3000), 1300);
  // A growl is low and rough.
  EXPECT_GT(BandShare(growl.s, 0, 500), 0.7f);
  EXPECT_GT(growl.Seconds(), 1.5f);
}
