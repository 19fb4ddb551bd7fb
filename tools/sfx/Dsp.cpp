/*
 * Fills, filters and mixes mono sample buffers, with times in seconds turned into sample indices
 * through the rate passed to each call. Noise makers draw from the caller's generator, so the
 * order of calls decides which random numbers each sound gets. The other functions change a buffer
 * in place, and apart from the loop maker they keep its length, so ringing or echoes that would
 * run past the end are cut off.
 */
#include "tools/sfx/Dsp.h"

#include <algorithm>

namespace sfx {

// A zero state would stay zero through these shifts, which is why the constructor replaces a zero
// seed.
uint32_t Rng::Next() {
  s_ ^= s_ << 13;
  s_ ^= s_ >> 17;
  s_ ^= s_ << 5;
  return s_;
}

float Rng::Uniform(float lo, float hi) {
  // Keeps the top 24 bits, since a float holds every 24-bit integer exactly.
  return lo + (hi - lo) * static_cast<float>(Next() >> 8) / static_cast<float>(1u << 24);
}

Biquad Biquad::LowPass(float rate, float freq, float q) {
  const double w = 2 * kPi * freq / rate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
  Biquad f;
  // Dividing every coefficient by a0 here lets Process skip that term; at 0 Hz the gain works out
  // to exactly 1.
  const double a0 = 1 + alpha;
  f.b0_ = static_cast<float>((1 - c) / 2 / a0);
  f.b1_ = static_cast<float>((1 - c) / a0);
  f.b2_ = f.b0_;
  f.a1_ = static_cast<float>(-2 * c / a0);
  f.a2_ = static_cast<float>((1 - alpha) / a0);
  return f;
}

Biquad Biquad::HighPass(float rate, float freq, float q) {
  const double w = 2 * kPi * freq / rate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
  Biquad f;
  const double a0 = 1 + alpha;
  f.b0_ = static_cast<float>((1 + c) / 2 / a0);
  f.b1_ = static_cast<float>(-(1 + c) / a0);
  f.b2_ = f.b0_;
  f.a1_ = static_cast<float>(-2 * c / a0);
  f.a2_ = static_cast<float>((1 - alpha) / a0);
  return f;
}

Biquad Biquad::BandPass(float rate, float freq, float q) {
  const double w = 2 * kPi * freq / rate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
  Biquad f;
  const double a0 = 1 + alpha;
  f.b0_ = static_cast<float>(alpha / a0);
  f.b1_ = 0;
  f.b2_ = static_cast<float>(-alpha / a0);
  f.a1_ = static_cast<float>(-2 * c / a0);
  f.a2_ = static_cast<float>((1 - alpha) / a0);
  return f;
}

float Biquad::Process(float x) {
  const float y = b0_ * x + z1_;
  // Must run before z2_ is updated, because it needs the value from the previous sample.
  z1_ = b1_ * x - a1_ * y + z2_;
  z2_ = b2_ * x - a2_ * y;
  return y;
}

void Biquad::Run(Buffer& b) {
  // The filter's memory is not cleared, so a second run carries on from the first one's ringing.
  for (float& x : b) x = Process(x);
}

Buffer Silence(float rate, float seconds) {
  return Buffer(static_cast<size_t>(seconds * rate), 0.f);
}

Buffer Noise(Rng& rng, float rate, float seconds) {
  Buffer b = Silence(rate, seconds);
  for (float& x : b) x = rng.White();
  return b;
}

Buffer BrownNoise(Rng& rng, float rate, float seconds) {
  Buffer b = Silence(rate, seconds);
  float y = 0;
  for (float& x : b) {
    // The leak bounds the sum: with input within ±1, y stays within 0.03 / 0.003 = 10.
    y = 0.997f * y + 0.03f * rng.White();
    x = y;
  }
  return b;
}

void Envelope(Buffer& b, float rate, float at, float attack, float decay) {
  const float k = std::log(1000.f) / std::max(decay, 1e-4f);  // -60 dB after `decay`
  for (size_t i = 0; i < b.size(); ++i) {
    const float t = static_cast<float>(i) / rate - at;
    float g = 0;
    // With a zero attack the first branch is never taken, so nothing divides by zero; samples
    // before `at` are silenced.
    if (t >= 0) g = t < attack ? t / attack : std::exp(-k * (t - attack));
    b[i] *= g;
  }
}

void AddMode(Buffer& b, float rate, float at, float freq, float amp, float decay, float phase) {
  const float k = std::log(1000.f) / decay;
  const auto start = static_cast<size_t>(std::max(0.f, at) * rate);
  for (size_t i = start; i < b.size(); ++i) {
    const float t = static_cast<float>(i - start) / rate;
    const float g = std::exp(-k * t);
    // Stops at -100 dB, about 1.67 times `decay`: a decay of 0.3 s ends after 0.5 s.
    if (g < 1e-5f) break;
    // A 1 ms rise keeps the strike from clicking.
    const float rise = std::min(1.f, t * 1000.f);
    b[i] += amp * g * rise * std::sin(2 * kPi * freq * t + phase);
  }
}

void Mix(Buffer& out, const Buffer& in, float rate, float at, float gain) {
  const auto start = static_cast<size_t>(std::max(0.f, at) * rate);
  // Without this return the unsigned subtraction below would wrap around.
  if (start >= out.size()) return;
  const size_t n = std::min(in.size(), out.size() - start);
  for (size_t i = 0; i < n; ++i) out[start + i] += gain * in[i];
}

void Scale(Buffer& b, float gain) {
  for (float& x : b) x *= gain;
}

void Normalize(Buffer& b, float peak) {
  float m = 0;
  for (float x : b) m = std::max(m, std::abs(x));
  if (m > 0) Scale(b, peak / m);
}

void Room(Buffer& b, float rate, float size, float wet) {
  const float combs[4] = {0.0297f, 0.0371f, 0.0411f, 0.0437f};
  const float allpasses[2] = {0.005f, 0.0017f};
  Buffer out(b.size(), 0.f);
  for (float c : combs) {
    const auto d = static_cast<size_t>(c * size * rate);
    // A zero delay would make the comb read the sample it is still computing.
    if (d == 0) continue;
    Buffer line(b.size(), 0.f);
    for (size_t i = 0; i < b.size(); ++i) line[i] = b[i] + (i >= d ? 0.78f * line[i - d] : 0.f);
    for (size_t i = 0; i < b.size(); ++i) out[i] += 0.25f * line[i];
  }
  for (float a : allpasses) {
    const auto d = static_cast<size_t>(a * rate);
    Buffer y(out.size(), 0.f);
    for (size_t i = 0; i < out.size(); ++i) {
      const float xd = i >= d ? out[i - d] : 0.f, yd = i >= d ? y[i - d] : 0.f;
      // Needs the untouched input from d samples back, hence the separate buffer and the swap.
      y[i] = -0.7f * out[i] + xd + 0.7f * yd;
    }
    out.swap(y);
  }
  for (size_t i = 0; i < b.size(); ++i) b[i] = (1 - wet) * b[i] + wet * out[i];
}

void Fade(Buffer& b, float rate, float in, float out) {
  const auto ni = std::min(b.size(), static_cast<size_t>(in * rate));
  const auto no = std::min(b.size(), static_cast<size_t>(out * rate));
  for (size_t i = 0; i < ni; ++i) b[i] *= static_cast<float>(i) / static_cast<float>(ni);
  for (size_t i = 0; i < no; ++i) b[b.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(no);
}

void MakeLoop(Buffer& b, float rate, float seconds) {
  // At most half the clip, so the head and the tail being blended never overlap.
  const auto n = std::min(b.size() / 2, static_cast<size_t>(seconds * rate));
  const size_t keep = b.size() - n;
  // Equal-power: the tail fades out over the start as the start fades in.
  for (size_t i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(n);
    // At i = 0 the result is b[keep], the sample that originally followed the new last one, so the
    // wrap is continuous. A 9 s clip with a 1 s seam becomes 8 s.
    b[i] = b[i] * std::sin(0.5f * kPi * t) + b[keep + i] * std::cos(0.5f * kPi * t);
  }
  b.resize(keep);
}

Buffer WanderingBand(Rng& rng, float rate, float seconds, const std::function<float(float)>& centre,
                     const std::function<float(float)>& level, float damping) {
  Buffer b = Noise(rng, rate, seconds);
  float low = 0, band = 0;
  for (size_t i = 0; i < b.size(); ++i) {
    const float t = static_cast<float>(i) / rate;
    const float f = 2 * std::sin(kPi * centre(t) / rate);
    // Uses the previous sample's band, then high and band follow in that order; level scales only
    // the output, leaving the filter's state alone.
    low += f * band;
    const float high = b[i] - low - damping * band;
    band += f * high;
    b[i] = band * level(t);
  }
  return b;
}

}  // namespace sfx
