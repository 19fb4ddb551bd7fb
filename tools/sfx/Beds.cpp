#include "tools/sfx/Beds.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <tuple>
#include <utility>

namespace sfx {

namespace {

constexpr float R = kRate;
constexpr float kSeam = 1;

// Slow swells made of three unrelated periods, so the bed never seems to repeat within its loop.
float Swell(float t, float a, float b, float c) {
  return 0.5f + 0.22f * std::sin(2 * kPi * t / a) + 0.16f * std::sin(2 * kPi * t / b + 1.3f) +
         0.1f * std::sin(2 * kPi * t / c + 2.1f);
}

// Something heard far off: dulled (the air takes the highs) and smeared by what it bounces from.
void Distant(Buffer& event, float cutoff, float room, float wet) {
  Biquad::LowPass(R, cutoff).Run(event);
  Room(event, R, room, wet);
  Fade(event, R, 0.01f, 0.3f);
}

// A howl: up, a wavering hold, down; pitch scaled by `p`.
Buffer Howl(Rng& rng, float p, float length) {
  Buffer b = Silence(R, length + 2);
  auto pitch = [=](float t) {
    const float u = t / length;
    const float f = u < 0.2f   ? 320 + 280 * std::sin(0.5f * kPi * u / 0.2f)
                    : u < 0.7f ? 600 - 30 * (u - 0.2f)
                               : 585 - 260 * (u - 0.7f) / 0.3f;
    return p * (f + 6 * std::sin(2 * kPi * 5 * t));
  };
  auto amp = [=](float t) { return std::sin(kPi * std::min(1.f, t / length)) * 0.3f; };
  for (int h = 1; h <= 3; ++h)
    AddGlide(
        b, R, 0, length, [=](float t) { return pitch(t) * static_cast<float>(h); },
        [=](float t) { return amp(t) / static_cast<float>(h * h); });
  Buffer breath = Noise(rng, R, length);
  Biquad::BandPass(R, 900 * p, 2).Run(breath);
  Envelope(breath, R, 0, length * 0.4f, length);
  Mix(b, breath, R, 0, 0.05f);
  return b;
}

// A heavy thing set down far away: one low knock that rings in a large space.
Buffer Thud(Rng& rng, float freq) {
  Buffer b = Silence(R, 4);
  AddMode(b, R, 0, freq, 0.8f, 1.6f);
  AddMode(b, R, 0, freq * 2.3f, 0.3f, 0.8f);
  Buffer n = Noise(rng, R, 0.2f);
  Biquad::LowPass(R, 400).Run(n);
  Envelope(n, R, 0, 0.002f, 0.15f);
  Mix(b, n, R, 0, 0.8f);
  return b;
}

void Finish(Buffer& b, float peak) {
  MakeLoop(b, R, kSeam);
  Normalize(b, peak);
}

}  // namespace

// The blue forest: wind in the pines rising and falling, the needles' hiss above it; now and then a bird
// that calls twice, a branch that breaks, and a howl far off among the trees.
Buffer AmbientForest() {
  Rng rng(2301);
  const float s = kBedSeconds + kSeam;
  auto gust = [](float t) { return Swell(t, 23, 9.7f, 5.3f); };
  Buffer b = WanderingBand(
      rng, R, s, [&](float t) { return 260 + 420 * gust(t); }, [&](float t) { return 0.22f * gust(t); },
      0.5f);
  Buffer needles = WanderingBand(
      rng, R, s, [&](float t) { return 3200 + 900 * gust(t); },
      [&](float t) { return 0.05f * gust(t) * gust(t); }, 0.7f);
  Mix(b, needles, R, 0, 1);
  Buffer rumble = BrownNoise(rng, R, s);
  Biquad::LowPass(R, 120).Run(rumble);
  Mix(b, rumble, R, 0, 0.12f);
  for (float at : {6.f, 6.7f}) {  // the bird
    Buffer hoot = Silence(R, 2);
    AddGlide(
        hoot, R, 0, 0.45f, [](float t) { return 430 - 60 * t; },
        [](float t) { return 0.16f * std::sin(kPi * t / 0.45f); });
    Distant(hoot, 1500, 2.2f, 0.5f);
    Mix(b, hoot, R, at, 1);
  }
  Buffer crack = Silence(R, 2.5f);
  Mix(crack, Noise(rng, R, 0.06f), R, 0, 0.8f);
  Biquad::BandPass(R, 1800, 1.2f).Run(crack);
  AddMode(crack, R, 0, 230, 0.3f, 0.2f);
  Distant(crack, 2500, 2.5f, 0.55f);
  Mix(b, crack, R, 15, 1);
  Buffer howl = Howl(rng, 0.9f, 3.2f);
  Distant(howl, 1200, 3, 0.6f);
  Mix(b, howl, R, 21, 1.6f);
  Finish(b, 0.5f);
  return b;
}

// The dead town on the edge of the desert: a dry wind that whistles through empty frames, sand hissing
// over the road, and the tower's static; a loose sheet of iron bangs once, a sign creaks on its hinge.
Buffer AmbientTown() {
  Rng rng(2302);
  const float s = kBedSeconds + kSeam;
  auto gust = [](float t) { return Swell(t, 19, 7.9f, 4.1f); };
  Buffer b = WanderingBand(
      rng, R, s, [&](float t) { return 500 + 600 * gust(t); }, [&](float t) { return 0.16f * gust(t); },
      0.4f);
  Buffer whistle = WanderingBand(
      rng, R, s, [&](float t) { return 1300 + 500 * gust(t); },
      [&](float t) { return 0.035f * gust(t) * gust(t) * gust(t); }, 0.05f);
  Mix(b, whistle, R, 0, 1);
  Buffer sand = WanderingBand(
      rng, R, s, [](float) { return 6000; }, [&](float t) { return 0.03f * gust(t); }, 1.2f);
  Mix(b, sand, R, 0, 1);
  // The static: a thin crackle that comes and goes with the wind.
  Buffer crackle = Silence(R, s);
  for (float t = 0; t < s; t += rng.Uniform(0.01f, 0.09f)) {
    const auto i = static_cast<size_t>(t * R);
    if (i < crackle.size()) crackle[i] = rng.White() * 0.25f * (1 - gust(t)) * (1 - gust(t));
  }
  Biquad::HighPass(R, 2000).Run(crackle);
  Mix(b, crackle, R, 0, 1);
  Buffer bang = Silence(R, 3);
  for (auto [f, a, d] :
       {std::tuple{97.f, 0.6f, 0.8f}, {211.f, 0.35f, 0.6f}, {437.f, 0.2f, 0.4f}, {913.f, 0.1f, 0.3f}})
    AddMode(bang, R, 0, f, a, d);
  Distant(bang, 2200, 2.6f, 0.5f);
  Mix(b, bang, R, 9, 0.9f);
  Buffer creak = Silence(R, 2);
  AddGlide(
      creak, R, 0, 1.2f, [](float t) { return 380 + 140 * std::sin(kPi * t / 1.2f); },
      [](float t) { return 0.25f * std::sin(kPi * t / 1.2f) * (0.6f + 0.4f * std::sin(2 * kPi * 31 * t)); });
  Distant(creak, 3000, 1.2f, 0.3f);
  Mix(b, creak, R, 17.5f, 1);
  Mix(b, creak, R, 19.2f, 0.7f);
  Finish(b, 0.5f);
  return b;
}

// The realm behind the mask: tones below hearing's comfort that beat against each other and swell, a
// breath in the dark; far off, something heavy falls twice and something wet drips.
Buffer AmbientRealm() {
  Rng rng(2303);
  const float s = kBedSeconds + kSeam;
  Buffer b = Silence(R, s);
  for (auto [f, a] : {std::pair{36.f, 0.5f}, {36.6f, 0.45f}, {54.3f, 0.25f}, {72.1f, 0.15f}, {109.f, 0.05f}})
    AddGlide(
        b, R, 0, s, [=](float) { return f; }, [=](float t) { return a * Swell(t + f, 17, 11.3f, 6.1f); });
  Buffer rumble = BrownNoise(rng, R, s);
  Biquad::LowPass(R, 90).Run(rumble);
  Mix(b, rumble, R, 0, 1.6f);
  Buffer breath = WanderingBand(
      rng, R, s, [](float t) { return 500 + 150 * std::sin(2 * kPi * t / 4.3f); },
      [](float t) { return 0.05f * std::pow(std::max(0.f, std::sin(2 * kPi * t / 4.3f)), 2.f); }, 0.9f);
  Mix(b, breath, R, 0, 1);
  for (auto [at, f] : {std::pair{5.f, 38.f}, {24.f, 47.f}}) {
    Buffer thud = Thud(rng, f);
    Distant(thud, 600, 3.2f, 0.6f);
    Mix(b, thud, R, at, 3.f);
  }
  for (float at : {13.f, 13.9f, 15.1f, 16.6f}) {
    Buffer drip = Silence(R, 1.5f);
    AddGlide(
        drip, R, 0, 0.08f, [](float t) { return 900 + 2500 * t; },
        [](float t) { return 0.12f * (1 - t / 0.08f); });
    Distant(drip, 4000, 2.8f, 0.6f);
    Mix(b, drip, R, at, 1);
  }
  Finish(b, 0.5f);
  return b;
}

// The base under ground: the machinery's mains hum, two units beating against each other and swelling
// with the load, the ventilation's breath moving up and down its duct; far off a pipe knocks three times,
// a heavy door shuts somewhere above, and a metal beam groans as the building settles.
Buffer AmbientBunker() {
  Rng rng(2306);
  const float s = kBedSeconds + kSeam;
  auto load = [](float t) { return Swell(t, 21, 8.3f, 4.7f); };
  Buffer b = Silence(R, s);
  for (auto [f, a] : {std::pair{50.f, 0.5f}, {100.f, 0.32f}, {150.f, 0.16f}, {200.f, 0.08f}, {250.f, 0.05f}}) {
    AddGlide(
        b, R, 0, s, [=](float) { return f; }, [=](float t) { return 0.4f * a * (0.6f + 0.5f * load(t)); });
    AddGlide(
        b, R, 0, s, [=](float) { return f * 1.004f; }, [=](float t) { return 0.24f * a * (1.1f - 0.5f * load(t)); });
  }
  Buffer air = WanderingBand(rng, R, s, [&](float t) { return 180 + 160 * load(t + 7); }, [&](float t) { return 0.12f * load(t + 7); },
                    0.8f);
  Mix(b, air, R, 0, 1);
  Buffer hiss = WanderingBand(rng, R, s, [](float t) { return 2200 + 300 * std::sin(0.9f * t); }, [](float) { return 0.005f; }, 1.2f);
  Mix(b, hiss, R, 0, 1);
  for (float at : {4.f, 5.3f, 6.9f}) {  // a pipe knocking, slower each time
    Buffer knock = Silence(R, 2.5f);
    AddMode(knock, R, 0, 180, 0.5f, 0.35f);
    AddMode(knock, R, 0, 520, 0.25f, 0.2f);
    AddMode(knock, R, 0, 1130, 0.1f, 0.12f);
    Distant(knock, 2400, 2.4f, 0.5f);
    Mix(b, knock, R, at, 3.f);
  }
  Buffer door = Thud(rng, 44);
  Distant(door, 500, 3.5f, 0.65f);
  Mix(b, door, R, 14, 6.f);
  Buffer groan = Silence(R, 4);
  AddGlide(
      groan, R, 0, 2.6f, [](float t) { return 140 - 25 * t + 8 * std::sin(2 * kPi * 3 * t); },
      [](float t) { return 0.18f * std::sin(kPi * t / 2.6f) * (0.7f + 0.3f * std::sin(2 * kPi * 23 * t)); });
  Distant(groan, 1800, 2.8f, 0.55f);
  Mix(b, groan, R, 22, 3.f);
  Finish(b, 0.5f);
  return b;
}

// Wolves answering one another across the forest, far and then nearer.
Buffer WolvesHowling() {
  Rng rng(2304);
  Buffer b = Silence(R, 7);
  for (auto [at, p, g] : {std::tuple{0.f, 1.f, 1.f}, {1.3f, 0.86f, 0.6f}, {2.6f, 1.12f, 0.45f}}) {
    Buffer h = Howl(rng, p, 3.f);
    Distant(h, 1800, 2.4f, 0.45f);
    Mix(b, h, R, at, g);
  }
  Fade(b, R, 0.01f, 0.8f);
  Normalize(b, 0.8f);
  return b;
}

// One wolf close by: a low growl that tears at the end.
Buffer WolfGrowl() {
  Rng rng(2305);
  Buffer b = Silence(R, 2.2f);
  Buffer throat = Noise(rng, R, 1.8f);
  Biquad::BandPass(R, 260, 1.5f).Run(throat);
  for (size_t i = 0; i < throat.size(); ++i) {
    const float t = static_cast<float>(i) / R;
    throat[i] *= 0.6f + 0.4f * std::sin(2 * kPi * 28 * t);  // the rattle of the growl
  }
  Envelope(throat, R, 0, 0.25f, 2.4f);
  Mix(b, throat, R, 0, 2.f);
  AddGlide(
      b, R, 0, 1.6f, [](float t) { return 95 + 20 * t; },
      [](float t) { return 0.2f * std::sin(kPi * t / 1.6f); });
  Buffer snap = Noise(rng, R, 0.25f);
  Biquad::BandPass(R, 1400, 0.9f).Run(snap);
  Envelope(snap, R, 0, 0.01f, 0.2f);
  Mix(b, snap, R, 1.55f, 0.9f);
  Room(b, R, 0.9f, 0.2f);
  Fade(b, R, 0.02f, 0.2f);
  Normalize(b, 0.85f);
  return b;
}

}  // namespace sfx
