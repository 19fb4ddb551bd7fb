#include "tools/sfx/Recipes.h"

#include "tools/sfx/Beds.h"

#include <algorithm>
#include <functional>
#include <map>
#include <tuple>

namespace sfx {

namespace {

constexpr float R = kRate;

// A burst of filtered noise with an attack and a decay, added at `at`.
void Burst(Buffer& out, Rng& rng, float at, float seconds, Biquad filter, float attack, float decay,
           float gain) {
  Buffer n = Noise(rng, R, seconds);
  filter.Run(n);
  Envelope(n, R, 0, attack, decay);
  Mix(out, n, R, at, gain);
}

// Loud, short impulse trains stand in for friction: a hinge or a shoe that sticks and slips.
Buffer StickSlip(Rng& rng, float seconds, const std::function<float(float)>& rate,
                 const std::function<float(float)>& amp) {
  Buffer b = Silence(R, seconds);
  float next = 0;
  for (size_t i = 0; i < b.size(); ++i) {
    const float t = static_cast<float>(i) / R;
    if (t >= next) {
      b[i] = amp(t) * rng.Uniform(0.6f, 1.f);
      next = t + 1.f / std::max(20.f, rate(t) * rng.Uniform(0.93f, 1.07f));
    }
  }
  return b;
}

Buffer Resonate(const Buffer& in, std::initializer_list<std::pair<float, float>> formants, float q) {
  Buffer out(in.size(), 0.f);
  for (auto [f, g] : formants) {
    Buffer x = in;
    Biquad::BandPass(R, f, q).Run(x);
    Mix(out, x, R, 0, g);
  }
  return out;
}

// ---- footsteps: a heel strike, the sole rolling, the toe; the ground decides the colour ----

Buffer StepConcrete(Rng& rng, float v) {
  Buffer b = Silence(R, 0.36f);
  Burst(b, rng, 0, 0.12f, Biquad::BandPass(R, 1700 * v, 0.8f), 0.0015f, 0.06f, 0.9f);
  Burst(b, rng, 0, 0.15f, Biquad::LowPass(R, 170), 0.003f, 0.09f, 2.2f);
  Burst(b, rng, 0.004f, 0.16f, Biquad::BandPass(R, 3800, 1.f), 0.004f, 0.12f, 0.1f);  // grit under the sole
  Burst(b, rng, 0.065f + 0.02f * v, 0.1f, Biquad::BandPass(R, 2200 * v, 1.f), 0.0015f, 0.04f, 0.45f);
  Biquad::LowPass(R, 5000).Run(b);
  Biquad::LowPass(R, 5000).Run(b);
  Room(b, R, 0.6f, 0.12f);
  return b;
}

Buffer StepMetal(Rng& rng, float v) {
  Buffer b = Silence(R, 0.7f);
  Burst(b, rng, 0, 0.05f, Biquad::HighPass(R, 1500), 0.0008f, 0.02f, 0.6f);
  Burst(b, rng, 0, 0.12f, Biquad::LowPass(R, 220), 0.002f, 0.07f, 1.5f);
  // A plate rings at inharmonic partials; the toe strikes it again, softer.
  const float modes[][3] = {{521, 0.5f, 0.45f},
                            {1187, 0.35f, 0.38f},
                            {1963, 0.25f, 0.3f},
                            {2871, 0.18f, 0.25f},
                            {4102, 0.1f, 0.18f}};
  for (float hit : {0.f, 0.07f + 0.015f * v})
    for (const auto& m : modes)
      AddMode(b, R, hit, m[0] * v * rng.Uniform(0.99f, 1.01f), m[1] * (hit > 0 ? 0.5f : 1.f), m[2],
              rng.Uniform(0, 6.28f));
  Room(b, R, 0.8f, 0.15f);
  return b;
}

Buffer StepWood(Rng& rng, float v) {
  Buffer b = Silence(R, 0.4f);
  Burst(b, rng, 0, 0.05f, Biquad::BandPass(R, 1100 * v, 1.2f), 0.001f, 0.025f, 1.2f);
  Burst(b, rng, 0, 0.12f, Biquad::LowPass(R, 260), 0.003f, 0.07f, 1.f);
  // A hollow board: low modes that die quickly.
  for (const auto& m : {std::pair{212.f, 0.4f}, {463.f, 0.4f}, {824.f, 0.3f}, {1347.f, 0.15f}})
    AddMode(b, R, 0, m.first * v, m.second, 0.1f, rng.Uniform(0, 6.28f));
  Burst(b, rng, 0.075f, 0.06f, Biquad::BandPass(R, 900 * v, 1.5f), 0.001f, 0.03f, 0.35f);
  AddMode(b, R, 0.075f, 470 * v, 0.2f, 0.07f);
  Room(b, R, 0.6f, 0.1f);
  return b;
}

Buffer StepSoil(Rng& rng, float v) {
  Buffer b = Silence(R, 0.36f);
  Burst(b, rng, 0, 0.25f, Biquad::LowPass(R, 320 * v), 0.007f, 0.13f, 3.f);
  // Crumbs of earth shifting under the weight.
  for (int i = 0; i < 28; ++i)
    Burst(b, rng, rng.Uniform(0.005f, 0.17f), 0.01f, Biquad::BandPass(R, rng.Uniform(700, 1800), 1.5f),
          0.0005f, 0.006f, rng.Uniform(0.05f, 0.18f));
  Biquad::LowPass(R, 2500).Run(b);
  return b;
}

Buffer StepGrass(Rng& rng, float v) {
  Buffer b = Silence(R, 0.45f);
  // Blades brushing the shoe: many tiny bright crackles over a quarter of a second.
  for (int i = 0; i < 260; ++i) {
    const float t = 0.3f * std::pow(rng.Uniform(0, 1), 1.6f);
    Burst(b, rng, t, 0.012f, Biquad::HighPass(R, rng.Uniform(2500, 5000) * v), 0.0007f,
          rng.Uniform(0.003f, 0.01f), rng.Uniform(0.1f, 0.3f) * (1 - t * 2.5f));
  }
  Biquad::LowPass(R, 7500).Run(b);
  Biquad::LowPass(R, 7500).Run(b);
  Burst(b, rng, 0, 0.2f, Biquad::LowPass(R, 180), 0.01f, 0.12f, 0.6f);
  return b;
}

Buffer StepWater(Rng& rng, float v) {
  Buffer b = Silence(R, 0.6f);
  Burst(b, rng, 0, 0.3f, Biquad::BandPass(R, 1300 * v, 0.7f), 0.005f, 0.16f, 1.f);
  Burst(b, rng, 0.01f, 0.45f, Biquad::LowPass(R, 450), 0.02f, 0.26f, 1.2f);
  // Bubbles ring at a pitch that rises as they shrink and burst.
  for (int i = 0; i < 9; ++i) {
    const float f0 = rng.Uniform(450, 1300) * v, dur = rng.Uniform(0.02f, 0.05f),
                at = rng.Uniform(0.015f, 0.33f);
    const float amp = rng.Uniform(0.08f, 0.2f);
    AddGlide(
        b, R, at, dur, [=](float t) { return f0 * (1 + 2.2f * t / dur); },
        [=](float t) { return amp * std::min(1.f, t * 800) * std::exp(-t * 4.f / dur); });
  }
  return b;
}

Buffer Step(const std::string& material, int variant) {
  uint32_t seed = 2166136261u;  // FNV-1a of the name: the same on every machine, unlike std::hash
  for (char ch : material) seed = (seed ^ static_cast<uint8_t>(ch)) * 16777619u;
  Rng rng(seed + 977u * static_cast<uint32_t>(variant));
  const float v = 1.f + 0.06f * static_cast<float>(variant - 2);  // each variant a little higher or lower
  static const std::map<std::string, Buffer (*)(Rng&, float)> recipes = {
      {"Concrete", StepConcrete}, {"Metal", StepMetal}, {"Wood", StepWood},
      {"Soil", StepSoil},         {"Grass", StepGrass}, {"Water", StepWater}};
  Buffer b = recipes.at(material)(rng, v);
  Fade(b, R, 0.0005f, 0.02f);
  Normalize(b, 0.7f);
  return b;
}

// ---- doors and keys ----

Buffer Latch(Rng& rng, float pitch) {
  Buffer b = Silence(R, 0.12f);
  Burst(b, rng, 0, 0.03f, Biquad::HighPass(R, 2500), 0.0005f, 0.012f, 0.6f);
  AddMode(b, R, 0, 1850 * pitch, 0.35f, 0.05f);
  AddMode(b, R, 0, 3240 * pitch, 0.2f, 0.035f);
  AddMode(b, R, 0.012f, 2650 * pitch, 0.25f, 0.04f);
  return b;
}

Buffer Creak(Rng& rng, float seconds, const std::function<float(float)>& rate,
             const std::function<float(float)>& amp) {
  Buffer b = StickSlip(rng, seconds, rate, amp);
  b = Resonate(b, {{640, 1.f}, {1420, 0.8f}, {2650, 0.45f}}, 6.f);
  return b;
}

Buffer DoorOpen() {
  Rng rng(101);
  Buffer b = Silence(R, 1.7f);
  Mix(b, Latch(rng, 1.f), R, 0, 0.35f);
  Buffer creak = Creak(
      rng, 1.35f, [](float t) { return 95 + 70 * std::sin(2 * kPi * 0.45f * t) + 40 * t; },
      [](float t) {
        return std::min(1.f, t * 4) * std::min(1.f, (1.35f - t) * 3) * (0.7f + 0.3f * std::sin(9 * t));
      });
  Mix(b, creak, R, 0.12f, 2.f);
  Burst(b, rng, 0.1f, 1.4f, Biquad::LowPass(R, 200), 0.2f, 1.2f, 0.15f);  // the leaf's weight moving
  Room(b, R, 1.f, 0.2f);
  Fade(b, R, 0.001f, 0.1f);
  Normalize(b, 0.8f);
  return b;
}

Buffer DoorClose() {
  Rng rng(202);
  Buffer b = Silence(R, 1.3f);
  Buffer creak = Creak(
      rng, 0.38f, [](float t) { return 150 - 120 * t; },
      [](float t) { return std::min(1.f, t * 10) * (1 - t * 2); });
  Mix(b, creak, R, 0, 1.f);
  // The slam: the leaf's low body, the frame, then the latch catching.
  const float slam = 0.4f;
  for (const auto& m : {std::pair{68.f, 1.f}, {112.f, 0.7f}, {187.f, 0.45f}, {301.f, 0.25f}})
    AddMode(b, R, slam, m.first, m.second, 0.32f, rng.Uniform(0, 6.28f));
  Burst(b, rng, slam, 0.4f, Biquad::LowPass(R, 500), 0.002f, 0.16f, 2.2f);
  Burst(b, rng, slam, 0.1f, Biquad::BandPass(R, 1600, 0.9f), 0.001f, 0.03f, 0.6f);
  Mix(b, Latch(rng, 0.9f), R, slam + 0.025f, 0.7f);
  Room(b, R, 1.2f, 0.25f);
  Fade(b, R, 0.001f, 0.1f);
  Normalize(b, 0.85f);
  return b;
}

Buffer DoorLocked() {
  Rng rng(303);
  Buffer b = Silence(R, 0.95f);
  // The handle tried three times against the bolt: a clack, the leaf knocking its frame.
  for (float t : {0.f, 0.17f, 0.36f, 0.5f}) {
    const float g = rng.Uniform(0.7f, 1.f);
    Mix(b, Latch(rng, rng.Uniform(0.9f, 1.05f)), R, t, g);
    Burst(b, rng, t + 0.004f, 0.12f, Biquad::LowPass(R, 320), 0.002f, 0.05f, 1.6f * g);
    AddMode(b, R, t + 0.004f, 140, 0.35f * g, 0.09f);
  }
  Room(b, R, 0.9f, 0.15f);
  Fade(b, R, 0.001f, 0.08f);
  Normalize(b, 0.8f);
  return b;
}

Buffer Key() {
  Rng rng(404);
  Buffer b = Silence(R, 0.8f);
  // A ring of keys: small bright bodies touching at random.
  for (int i = 0; i < 11; ++i) {
    const float t = rng.Uniform(0, 0.42f), g = rng.Uniform(0.3f, 1.f);
    Burst(b, rng, t, 0.01f, Biquad::HighPass(R, 5000), 0.0003f, 0.004f, 0.3f * g);
    AddMode(b, R, t, rng.Uniform(2900, 3700), 0.3f * g, rng.Uniform(0.08f, 0.2f), rng.Uniform(0, 6.28f));
    AddMode(b, R, t, rng.Uniform(5100, 6300), 0.18f * g, rng.Uniform(0.06f, 0.14f), rng.Uniform(0, 6.28f));
    AddMode(b, R, t, rng.Uniform(7600, 8900), 0.1f * g, rng.Uniform(0.04f, 0.1f), rng.Uniform(0, 6.28f));
  }
  Mix(b, Latch(rng, 1.3f), R, 0.55f, 0.6f);  // and it turns in the lock
  Fade(b, R, 0.0005f, 0.05f);
  Normalize(b, 0.75f);
  return b;
}

// ---- radio, creatures, body ----

Buffer RadioBurst() {
  Rng rng(505);
  Buffer b = Silence(R, 1.45f);
  Burst(b, rng, 0, 0.06f, Biquad::HighPass(R, 800), 0.0005f, 0.04f, 1.2f);  // squelch opens
  Buffer hiss = Noise(rng, R, 1.2f);
  // Static that breaks up: the level jumps every few milliseconds, with short drop-outs.
  float gain = 1, until = 0;
  for (size_t i = 0; i < hiss.size(); ++i) {
    const float t = static_cast<float>(i) / R;
    if (t >= until) {
      gain = rng.Uniform(0, 1) < 0.12f ? 0.08f : rng.Uniform(0.35f, 1.f);
      until = t + rng.Uniform(0.004f, 0.03f);
    }
    hiss[i] *= gain;
  }
  Biquad::HighPass(R, 420).Run(hiss);
  Biquad::LowPass(R, 2900).Run(hiss);
  Biquad::LowPass(R, 2900).Run(hiss);
  // A carrier drifting under the noise, and a voice too broken to understand.
  AddGlide(
      hiss, R, 0.1f, 1.f, [](float t) { return 1250 - 280 * t; }, [](float) { return 0.05f; });
  Buffer voice = StickSlip(
      rng, 1.f, [](float t) { return 130 + 25 * std::sin(2 * kPi * 3 * t); },
      [&](float t) { return std::max(0.f, std::sin(2 * kPi * 4.3f * t)) * 0.8f; });
  voice = Resonate(voice, {{700, 1.f}, {1150, 0.7f}, {2400, 0.3f}}, 5.f);
  Mix(hiss, voice, R, 0.1f, 1.5f);
  for (float& x : hiss) x = std::tanh(2.2f * x);  // the little speaker overdriven
  Mix(b, hiss, R, 0.03f, 0.8f);
  Burst(b, rng, 1.25f, 0.12f, Biquad::HighPass(R, 600), 0.001f, 0.09f, 1.f);  // squelch tail
  Fade(b, R, 0.0005f, 0.05f);
  Normalize(b, 0.8f);
  return b;
}

Buffer WolfHowl() {
  Rng rng(606);
  Buffer b = Silence(R, 5.f);
  // Rises, holds with a slow vibrato, sinks and breaks off; far away among trees.
  auto pitch = [](float t) {
    float f;
    if (t < 0.55f)
      f = 330 + 300 * std::sin(0.5f * kPi * t / 0.55f);
    else if (t < 2.2f)
      f = 630 - 20 * (t - 0.55f);
    else
      f = 597 - 230 * std::pow((t - 2.2f) / 1.3f, 1.5f);
    const float vib = t > 0.7f ? 7 * std::sin(2 * kPi * 5.2f * t) * std::min(1.f, (t - 0.7f) * 2) : 0;
    return f + vib;
  };
  auto amp = [](float t) {
    const float in = std::min(1.f, t / 0.3f), out = t > 2.6f ? std::max(0.f, 1 - (t - 2.6f) / 0.9f) : 1.f;
    return in * out * (0.85f + 0.15f * std::sin(2 * kPi * 0.8f * t));
  };
  const float length = 3.5f;
  const float harmonics[] = {1.f, 0.32f, 0.14f, 0.05f};
  for (int h = 0; h < 4; ++h)
    AddGlide(
        b, R, 0.05f, length, [&, h](float t) { return pitch(t) * static_cast<float>(h + 1); },
        [&, h](float t) { return harmonics[h] * amp(t); });
  Buffer breath = Noise(rng, R, length);
  Biquad::BandPass(R, 1400, 1.2f).Run(breath);
  for (size_t i = 0; i < breath.size(); ++i) breath[i] *= 0.12f * amp(static_cast<float>(i) / R);
  Mix(b, breath, R, 0.05f, 1);
  Biquad::LowPass(R, 3800).Run(b);
  Room(b, R, 2.6f, 0.4f);
  Fade(b, R, 0.01f, 0.4f);
  Normalize(b, 0.8f);
  return b;
}

Buffer Heartbeat() {
  Rng rng(707);
  const float period = 60.f / 70;  // two beats at seventy a minute
  Buffer b = Silence(R, 2 * period);
  auto thump = [&](float at, float f0, float gain) {
    AddGlide(
        b, R, at, 0.4f, [=](float t) { return f0 * (0.55f + 0.45f * std::exp(-t * 25)); },
        [=](float t) { return gain * std::min(1.f, t * 120) * std::exp(-t * 22); });
    Burst(b, rng, at, 0.12f, Biquad::LowPass(R, 140), 0.004f, 0.08f, 1.5f * gain);
  };
  for (float beat : {0.03f, 0.03f + period}) {
    thump(beat, 72, 1.f);           // lub
    thump(beat + 0.27f, 88, 0.7f);  // dub
  }
  Biquad::LowPass(R, 600).Run(b);
  Fade(b, R, 0.002f, 0.002f);
  Normalize(b, 0.8f);
  return b;
}

// ---- ambience, made to loop ----

constexpr float kAmbientSeconds = 8, kSeam = 1;

Buffer AmbientWind() {
  Rng rng(909);
  const float s = kAmbientSeconds + kSeam;
  auto gust = [](float t) {
    return 0.55f + 0.3f * std::sin(2 * kPi * 0.13f * t) + 0.15f * std::sin(2 * kPi * 0.31f * t + 1);
  };
  Buffer b = WanderingBand(
      rng, R, s, [&](float t) { return 320 + 520 * gust(t); }, [&](float t) { return 0.2f * gust(t); }, 0.35f);
  Buffer whistle = WanderingBand(
      rng, R, s, [&](float t) { return 1100 + 700 * gust(t); },
      [&](float t) { return 0.03f * gust(t) * gust(t); }, 0.08f);
  Mix(b, whistle, R, 0, 1);
  Buffer rumble = BrownNoise(rng, R, s);
  Biquad::LowPass(R, 150).Run(rumble);
  Mix(b, rumble, R, 0, 0.12f);
  MakeLoop(b, R, kSeam);
  Normalize(b, 0.5f);
  return b;
}

Buffer AmbientVoid() {
  Rng rng(1010);
  const float s = kAmbientSeconds + kSeam;
  Buffer b = Silence(R, s);
  // Deep tones a little out of tune with each other, so the room seems to breathe.
  for (const auto& h :
       {std::pair{41.f, 0.5f}, {41.7f, 0.45f}, {61.6f, 0.25f}, {82.4f, 0.18f}, {123.1f, 0.06f}})
    AddGlide(
        b, R, 0, s, [=](float) { return h.first; },
        [=](float t) { return h.second * (0.8f + 0.2f * std::sin(0.7f * t + h.first)); });
  Buffer rumble = BrownNoise(rng, R, s);
  Biquad::LowPass(R, 110).Run(rumble);
  Mix(b, rumble, R, 0, 2.f);
  // Far off, something metal moans and settles.
  Buffer moan = Silence(R, 3.5f);
  AddGlide(
      moan, R, 0, 3.5f, [](float t) { return 233 - 30 * t + 4 * std::sin(2 * kPi * 0.9f * t); },
      [](float t) { return 0.12f * std::sin(kPi * t / 3.5f); });
  AddGlide(
      moan, R, 0, 3.5f, [](float t) { return 2.76f * (233 - 30 * t); },
      [](float t) { return 0.05f * std::sin(kPi * t / 3.5f); });
  Room(moan, R, 3.f, 0.6f);
  Mix(b, moan, R, 2.5f, 1);
  MakeLoop(b, R, kSeam);
  Normalize(b, 0.5f);
  return b;
}

// ---- weapons and creatures ----

Buffer GunShot() {
  Rng rng(606);
  Buffer b = Silence(R, 0.9f);
  // The crack, the body of the blast, and the yard throwing it back.
  Burst(b, rng, 0, 0.03f, Biquad::HighPass(R, 2500), 0.0002f, 0.008f, 1.6f);
  Burst(b, rng, 0, 0.25f, Biquad::LowPass(R, 900), 0.0005f, 0.07f, 3.f);
  AddMode(b, R, 0, 95, 0.9f, 0.09f);
  Mix(b, Latch(rng, 1.4f), R, 0.002f, 0.25f);  // the slide
  Room(b, R, 1.6f, 0.35f);
  Fade(b, R, 0.0002f, 0.15f);
  Normalize(b, 0.95f);
  return b;
}

Buffer GunReload() {
  Rng rng(707);
  Buffer b = Silence(R, 0.7f);
  // The magazine out, in with a knock, and the slide racked.
  for (auto [t, g, pitch] : {std::tuple{0.f, 0.6f, 0.9f}, {0.24f, 1.f, 1.f}, {0.46f, 0.8f, 1.25f}, {0.52f, 0.7f, 1.1f}}) {
    Mix(b, Latch(rng, pitch), R, t, g);
    AddMode(b, R, t, 1900 * pitch, 0.15f * g, 0.04f);
  }
  Room(b, R, 0.6f, 0.12f);
  Fade(b, R, 0.0005f, 0.05f);
  Normalize(b, 0.7f);
  return b;
}

Buffer KnifeSwing() {
  Rng rng(808);
  Buffer b = Silence(R, 0.35f);
  Buffer air = Noise(rng, R, 0.3f);
  Biquad::BandPass(R, 1400, 0.7f).Run(air);
  Envelope(air, R, 0, 0.12f, 0.1f);
  Mix(b, air, R, 0, 1.2f);
  Fade(b, R, 0.01f, 0.05f);
  Normalize(b, 0.6f);
  return b;
}

// A husk's blow: a wet slap and the breath it lets out.
Buffer HuskStrike() {
  Rng rng(909);
  Buffer b = Silence(R, 0.8f);
  Burst(b, rng, 0, 0.35f, Biquad::BandPass(R, 500, 0.9f), 0.04f, 0.12f, 1.2f);  // the breath
  Burst(b, rng, 0.18f, 0.12f, Biquad::LowPass(R, 700), 0.001f, 0.04f, 2.5f);   // the hit
  Burst(b, rng, 0.18f, 0.05f, Biquad::BandPass(R, 2600, 1.2f), 0.0005f, 0.015f, 0.6f);
  Room(b, R, 0.9f, 0.2f);
  Fade(b, R, 0.005f, 0.1f);
  Normalize(b, 0.85f);
  return b;
}

// Hurt: a throat too dry for a scream, gliding down.
Buffer HuskHurt() {
  Rng rng(1010);
  Buffer b = Silence(R, 0.9f);
  AddGlide(b, R, 0, 0.7f, [](float t) { return 310 - 160 * t; },
           [](float t) { return 0.3f * std::sin(kPi * t / 0.7f); });
  AddGlide(b, R, 0, 0.7f, [](float t) { return 2.02f * (310 - 160 * t); },
           [](float t) { return 0.12f * std::sin(kPi * t / 0.7f); });
  Burst(b, rng, 0, 0.7f, Biquad::BandPass(R, 900, 1.5f), 0.05f, 0.3f, 0.5f);  // the rasp
  Room(b, R, 0.9f, 0.25f);
  Fade(b, R, 0.01f, 0.15f);
  Normalize(b, 0.8f);
  return b;
}

// A wisp reaching into the player's head: a whisper without words, rising.
Buffer WispStrike() {
  Rng rng(1111);
  Buffer b = Silence(R, 1.2f);
  Buffer breath = Noise(rng, R, 1.1f);
  Buffer voiced = Resonate(breath, {{700, 1.f}, {1200, 0.7f}, {2600, 0.4f}}, 6);
  Envelope(voiced, R, 0, 0.5f, 0.5f);
  Mix(b, voiced, R, 0, 1.5f);
  AddGlide(b, R, 0.2f, 0.9f, [](float t) { return 880 + 300 * t; },
           [](float t) { return 0.05f * std::sin(kPi * t / 0.9f); });
  Room(b, R, 2.f, 0.5f);
  Fade(b, R, 0.05f, 0.2f);
  Normalize(b, 0.7f);
  return b;
}

// A crawler's blow: both hands slapped down one after the other, then a click in its throat and a hiss.
Buffer CrawlerStrike() {
  Rng rng(1212);
  Buffer b = Silence(R, 0.7f);
  for (auto [t, g] : {std::pair{0.015f, 2.2f}, {0.115f, 1.8f}}) {
    Burst(b, rng, t, 0.08f, Biquad::LowPass(R, 320), 0.0005f, 0.025f, g);
    AddMode(b, R, t, 70, 0.5f * g, 0.04f);
  }
  Burst(b, rng, 0.24f, 0.01f, Biquad::BandPass(R, 3400, 2.f), 0.0002f, 0.003f, 1.2f);  // the click
  Burst(b, rng, 0.26f, 0.3f, Biquad::BandPass(R, 1900, 1.1f), 0.02f, 0.12f, 0.35f);   // the hiss
  Room(b, R, 0.8f, 0.2f);
  Fade(b, R, 0.002f, 0.08f);
  Normalize(b, 0.85f);
  return b;
}

// Hurt: a thin chatter of the throat that climbs, its voice cut into clicks fourteen times a second.
Buffer CrawlerHurt() {
  Rng rng(1313);
  Buffer b = Silence(R, 0.85f);
  auto chatter = [](float t) {
    return std::sin(kPi * t / 0.75f) * (std::sin(2 * kPi * 14 * t) > -0.2f ? 1.f : 0.05f);
  };
  AddGlide(b, R, 0, 0.75f, [](float t) { return 520 + 520 * t; }, [=](float t) { return 0.3f * chatter(t); });
  AddGlide(b, R, 0, 0.75f, [](float t) { return 1.5f * (520 + 520 * t); },
           [=](float t) { return 0.1f * chatter(t); });
  Burst(b, rng, 0, 0.75f, Biquad::BandPass(R, 2200, 2.f), 0.02f, 0.3f, 0.25f);  // wet breath behind it
  Room(b, R, 0.8f, 0.2f);
  Fade(b, R, 0.005f, 0.1f);
  Normalize(b, 0.8f);
  return b;
}

using Recipe = std::function<Buffer()>;
const std::vector<std::pair<std::string, Recipe>>& Others() {
  static const std::vector<std::pair<std::string, Recipe>> list = {
      {"Door_Open", DoorOpen},       {"Door_Close", DoorClose},
      {"Door_Locked", DoorLocked},   {"Key", Key},
      {"Radio_Burst", RadioBurst},   {"Wolf_Howl", WolfHowl},
      {"Heartbeat", Heartbeat},      {"Ambient_Bunker", AmbientBunker},
      {"Ambient_Wind", AmbientWind}, {"Ambient_Void", AmbientVoid},
      {"Gun_Shot", GunShot},         {"Gun_Reload", GunReload},
      {"Knife_Swing", KnifeSwing},   {"Husk_Strike", HuskStrike},
      {"Husk_Hurt", HuskHurt},       {"Wisp_Strike", WispStrike},
      {"Ambient_Forest", AmbientForest}, {"Ambient_Town", AmbientTown},
      {"Ambient_Realm", AmbientRealm}, {"Wolf_howling", WolvesHowling},
      {"Wolf", WolfGrowl},           {"Crawler_Strike", CrawlerStrike},
      {"Crawler_Hurt", CrawlerHurt}};
  return list;
}

}  // namespace

bool Loops(const std::string& name) {
  return name.starts_with("Ambient_") || name == "Heartbeat";
}

const std::vector<std::string>& StepMaterials() {
  static const std::vector<std::string> m = {"Concrete", "Metal", "Wood", "Soil", "Grass", "Water"};
  return m;
}

std::vector<std::string> ClipNames() {
  std::vector<std::string> names;
  for (const auto& m : StepMaterials())
    for (int v = 1; v <= kStepVariants; ++v) names.push_back("Step_" + m + "_" + std::to_string(v));
  for (const auto& [name, recipe] : Others()) names.push_back(name);
  return names;
}

Clip MakeClip(const std::string& name) {
  Clip c;
  c.name = name;
  c.loop = Loops(name);
  for (const auto& m : StepMaterials())
    for (int v = 1; v <= kStepVariants; ++v)
      if (name == "Step_" + m + "_" + std::to_string(v)) c.samples = Step(m, v);
  for (const auto& [n, recipe] : Others())
    if (n == name) c.samples = recipe();
  // A few milliseconds of quiet before a one-shot, so the encoder's smear ahead of a sharp start stays in
  // that quiet rather than clicking at the first sample.
  if (!c.loop && !c.samples.empty())
    c.samples.insert(c.samples.begin(), static_cast<size_t>(0.004f * R), 0.f);
  return c;
}

}  // namespace sfx
