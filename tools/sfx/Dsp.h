#pragma once
// The building blocks of the game's sounds: seeded noise, filters, envelopes, resonators, a small room.
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace sfx {

using Buffer = std::vector<float>;
constexpr float kPi = 3.14159265358979f;

// Same seed, same noise, on every machine.
class Rng {
 public:
  explicit Rng(uint32_t seed) : s_(seed ? seed : 0x9E3779B9u) {}
  uint32_t Next();
  float Uniform(float lo, float hi);  // lo..hi
  float White() { return Uniform(-1, 1); }

 private:
  uint32_t s_;
};

// Robert Bristow-Johnson's biquads, run in place.
class Biquad {
 public:
  static Biquad LowPass(float rate, float freq, float q = 0.707f);
  static Biquad HighPass(float rate, float freq, float q = 0.707f);
  static Biquad BandPass(float rate, float freq, float q);  // 0 dB at the centre
  float Process(float x);
  void Run(Buffer& b);

 private:
  float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0, z1_ = 0, z2_ = 0;
};

Buffer Silence(float rate, float seconds);
Buffer Noise(Rng& rng, float rate, float seconds);
// Integrated white noise, leaky: a deep rumble.
Buffer BrownNoise(Rng& rng, float rate, float seconds);
// A band of noise whose centre and level wander with the clock (Hz and gain at t seconds); the
// state-variable filter takes its cutoff per sample.
Buffer WanderingBand(Rng& rng, float rate, float seconds, const std::function<float(float)>& centre,
                     const std::function<float(float)>& level, float damping);
// Multiplies by an attack then an exponential decay (decay = time to fall 60 dB), starting at `at`.
void Envelope(Buffer& b, float rate, float at, float attack, float decay);
// A damped sine (one mode of a struck body) added at `at`.
void AddMode(Buffer& b, float rate, float at, float freq, float amp, float decay, float phase = 0);
// A sine whose frequency follows f(t) (Hz, t seconds from `at`), added with amplitude a(t).
template <class F, class A>
void AddGlide(Buffer& b, float rate, float at, float seconds, F f, A a);
// out += gain * in, starting at sample offset of `at`.
void Mix(Buffer& out, const Buffer& in, float rate, float at, float gain);
void Scale(Buffer& b, float gain);
// Peak to `peak`; a silent buffer stays silent.
void Normalize(Buffer& b, float peak);
// A small room: four combs and two all-passes (Schroeder), mixed with the dry sound.
void Room(Buffer& b, float rate, float size, float wet);
// Short fades at both ends so no clip starts or stops with a click.
void Fade(Buffer& b, float rate, float in, float out);
// Makes a clip loop without a seam: its last `seconds` are cross-faded into its start and cut off.
void MakeLoop(Buffer& b, float rate, float seconds);

template <class F, class A>
void AddGlide(Buffer& b, float rate, float at, float seconds, F f, A a) {
  double phase = 0;
  const auto start = static_cast<size_t>(at * rate);
  const auto n = static_cast<size_t>(seconds * rate);
  for (size_t i = 0; i < n && start + i < b.size(); ++i) {
    const float t = static_cast<float>(i) / rate;
    phase += 2.0 * kPi * f(t) / rate;
    b[start + i] += a(t) * static_cast<float>(std::sin(phase));
  }
}

}  // namespace sfx
