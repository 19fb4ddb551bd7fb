#pragma once
// Looking at a sound by numbers: level over time, spectrum over time, and a picture of it.
#include <cstdint>
#include <vector>

#include "tools/sfx/Dsp.h"

namespace sfx {

// RMS level in consecutive frames of `frame` seconds.
std::vector<float> RmsEnvelope(const Buffer& b, float rate, float frame = 0.01f);

// Magnitude spectra of Hann-windowed frames (size a power of two), hop apart.
struct Spectrogram {
  float rate = 0;
  int size = 0, hop = 0;
  std::vector<std::vector<float>> frames;  // size / 2 + 1 bins each
  float BinHz() const { return rate / static_cast<float>(size); }
  // Seconds at the centre of frame i.
  float TimeOf(size_t i) const {
    return (static_cast<float>(i * static_cast<size_t>(hop)) + size / 2.f) / rate;
  }
};
Spectrogram Analyse(const Buffer& b, float rate, int size = 2048, int hop = 512);

// Of one frame: power-weighted mean frequency; geometric over arithmetic mean of the power in lo..hi Hz
// (near 1 for noise, near 0 for a few pure tones); the loudest frequency.
float Centroid(const Spectrogram& s, size_t frame);
float Flatness(const Spectrogram& s, size_t frame, float lo, float hi);
float DominantHz(const Spectrogram& s, size_t frame, float lo = 20, float hi = 20000);
// Of the whole clip: the share of all power that lies in lo..hi Hz, and the power-weighted centroid.
float BandShare(const Spectrogram& s, float lo, float hi);
float Centroid(const Spectrogram& s);
// The frame where the level is highest.
size_t LoudestFrame(const Spectrogram& s);

// A picture: time to the right, frequency upwards on a log scale (30 Hz .. rate/2), level as colour over
// 70 dB. RGBA8 rows top first.
struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
};
Picture Draw(const Spectrogram& s, int height = 256);

}  // namespace sfx
