/*
 * Measures a sample buffer: RmsEnvelope works on the samples themselves, while Analyse cuts them
 * into windowed frames, sends each through Fft and keeps the magnitudes. The other public
 * functions only read that Spectrogram, squaring magnitudes into power where they weigh or sum.
 * Magnitudes are not scaled by frame size, so the results are ratios, frequencies or positions
 * rather than absolute levels. Functions taking a frame index expect it to be below frames.size().
 */
#include "tools/sfx/Analysis.h"

#include <algorithm>
#include <complex>

namespace sfx {

namespace {
// In-place forward radix-2 transform, unscaled; the length must be a power of two.
void Fft(std::vector<std::complex<float>>& a) {
  const size_t n = a.size();
  // Puts the input in bit-reversed order: j counts with its carry running down from the top bit.
  // For n = 8, i = 1, 2, 3, 4 gives j = 4, 2, 6, 1, and i < j swaps each pair just once.
  for (size_t i = 1, j = 0; i < n; ++i) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  for (size_t len = 2; len <= n; len <<= 1) {
    const float ang = -2 * kPi / static_cast<float>(len);
    const std::complex<float> w(std::cos(ang), std::sin(ang));
    for (size_t i = 0; i < n; i += len) {
      std::complex<float> u(1, 0);
      for (size_t k = 0; k < len / 2; ++k) {
        // Both values are taken before either slot is overwritten.
        const auto x = a[i + k], y = a[i + k + len / 2] * u;
        a[i + k] = x + y;
        a[i + k + len / 2] = x - y;
        u *= w;
      }
    }
  }
}

// Rounds down and clamps to the last stored bin. With BinHz 23.4375, 1000 Hz gives 42.67, hence
// bin 42.
size_t Bin(const Spectrogram& s, float hz) {
  const auto b = static_cast<size_t>(std::max(0.f, hz / s.BinHz()));
  return std::min(b, static_cast<size_t>(s.size / 2));
}
}  // namespace

std::vector<float> RmsEnvelope(const Buffer& b, float rate, float frame) {
  const auto n = std::max<size_t>(1, static_cast<size_t>(frame * rate));
  std::vector<float> out;
  // Only whole frames count: with n = 480, 1000 samples give two values and the last 40 are
  // dropped. A clip shorter than one frame gives none.
  for (size_t i = 0; i + n <= b.size(); i += n) {
    double e = 0;
    for (size_t k = i; k < i + n; ++k) e += static_cast<double>(b[k]) * b[k];
    out.push_back(static_cast<float>(std::sqrt(e / static_cast<double>(n))));
  }
  return out;
}

Spectrogram Analyse(const Buffer& b, float rate, int size, int hop) {
  Spectrogram s;
  s.rate = rate;
  s.size = size;
  s.hop = hop;
  const auto n = static_cast<size_t>(size);
  std::vector<float> window(n);
  for (size_t i = 0; i < n; ++i)
    window[i] = 0.5f - 0.5f * std::cos(2 * kPi * static_cast<float>(i) / static_cast<float>(n));
  std::vector<std::complex<float>> a(n);
  // A clip shorter than one frame still gets a single zero-padded frame, and an empty one gets
  // none. In longer clips a tail that fills no frame is left out. hop must be positive, or start
  // would not advance.
  for (size_t start = 0; start + n <= b.size() || (start == 0 && !b.empty());
       start += static_cast<size_t>(hop)) {
    for (size_t i = 0; i < n; ++i) a[i] = start + i < b.size() ? b[start + i] * window[i] : 0.f;
    Fft(a);
    std::vector<float> mag(n / 2 + 1);
    for (size_t i = 0; i <= n / 2; ++i) mag[i] = std::abs(a[i]);
    s.frames.push_back(std::move(mag));
    if (start + n > b.size()) break;
  }
  return s;
}

float Centroid(const Spectrogram& s, size_t frame) {
  double num = 0, den = 0;
  const auto& m = s.frames[frame];
  // Bin 0 is skipped so that a constant offset doesn't drag the mean down.
  for (size_t i = 1; i < m.size(); ++i) {
    const double p = static_cast<double>(m[i]) * m[i];
    num += p * static_cast<double>(i) * s.BinHz();
    den += p;
  }
  return den > 0 ? static_cast<float>(num / den) : 0.f;
}

float Flatness(const Spectrogram& s, size_t frame, float lo, float hi) {
  const auto& m = s.frames[frame];
  double logSum = 0, sum = 0;
  size_t n = 0;
  for (size_t i = std::max<size_t>(1, Bin(s, lo)); i <= Bin(s, hi); ++i, ++n) {
    // The small term keeps the logarithm finite. It also makes a silent band perfectly even, so
    // that returns about 1, not 0.
    const double p = static_cast<double>(m[i]) * m[i] + 1e-12;
    logSum += std::log(p);
    sum += p;
  }
  return n && sum > 0
             ? static_cast<float>(std::exp(logSum / static_cast<double>(n)) / (sum / static_cast<double>(n)))
             : 0.f;
}

float DominantHz(const Spectrogram& s, size_t frame, float lo, float hi) {
  const auto& m = s.frames[frame];
  size_t best = Bin(s, lo);
  for (size_t i = Bin(s, lo); i <= Bin(s, hi); ++i)
    if (m[i] > m[best]) best = i;
  return static_cast<float>(best) * s.BinHz();
}

float BandShare(const Spectrogram& s, float lo, float hi) {
  double in = 0, all = 0;
  for (const auto& m : s.frames)
    for (size_t i = 1; i < m.size(); ++i) {
      const double p = static_cast<double>(m[i]) * m[i];
      all += p;
      const float hz = static_cast<float>(i) * s.BinHz();
      // Both edges are inclusive, so a bin exactly on the edge of two adjoining bands counts in
      // both.
      if (hz >= lo && hz <= hi) in += p;
    }
  return all > 0 ? static_cast<float>(in / all) : 0.f;
}

// Sums over all frames before dividing, so loud frames weigh more than in a mean of per-frame
// centroids.
float Centroid(const Spectrogram& s) {
  double num = 0, den = 0;
  for (const auto& m : s.frames)
    for (size_t i = 1; i < m.size(); ++i) {
      const double p = static_cast<double>(m[i]) * m[i];
      num += p * static_cast<double>(i) * s.BinHz();
      den += p;
    }
  return den > 0 ? static_cast<float>(num / den) : 0.f;
}

size_t LoudestFrame(const Spectrogram& s) {
  size_t best = 0;
  // Starting below zero lets a silent frame win; ties go to the earliest. Without frames the
  // result is still 0.
  double bestE = -1;
  for (size_t f = 0; f < s.frames.size(); ++f) {
    double e = 0;
    for (float v : s.frames[f]) e += static_cast<double>(v) * v;
    if (e > bestE) bestE = e, best = f;
  }
  return best;
}

// height must be at least 2, since rows are spaced by height - 1.
Picture Draw(const Spectrogram& s, int height) {
  Picture p;
  p.width = static_cast<int>(s.frames.size());
  p.height = height;
  p.rgba.assign(static_cast<size_t>(p.width) * static_cast<size_t>(height) * 4, 0);
  float peak = 1e-9f;
  for (const auto& m : s.frames)
    for (float v : m) peak = std::max(peak, v);
  const float lo = std::log(30.f), hi = std::log(s.rate / 2);
  for (int x = 0; x < p.width; ++x)
    for (int y = 0; y < height; ++y) {
      const float hz =
          std::exp(lo + (hi - lo) * static_cast<float>(height - 1 - y) / static_cast<float>(height - 1));
      const float v = s.frames[static_cast<size_t>(x)][Bin(s, hz)];
      const float db = 20 * std::log10(std::max(v / peak, 1e-6f));
      // The peak maps to 1, -35 dB to 0.5, and -70 dB or less to 0.
      const float t = std::clamp(1 + db / 70, 0.f, 1.f);
      // dark blue, through red, to pale yellow
      uint8_t* px =
          &p.rgba[(static_cast<size_t>(y) * static_cast<size_t>(p.width) + static_cast<size_t>(x)) * 4];
      // At t = 0 only blue shows, at 89; at 0.5 red is 204 and the rest 0. Blue returns above
      // about 0.95, which pales the yellow.
      px[0] = static_cast<uint8_t>(255 * std::min(1.f, t * 1.6f));
      px[1] = static_cast<uint8_t>(255 * std::clamp(t * 2 - 1, 0.f, 1.f));
      px[2] = static_cast<uint8_t>(255 * std::clamp(0.35f - t + (t > 0.8f ? (t - 0.8f) * 4 : 0), 0.f, 1.f));
      px[3] = 255;
    }
  return p;
}

}  // namespace sfx
