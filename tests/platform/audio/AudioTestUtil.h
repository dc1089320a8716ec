/*
 * Turns a device's loopback output into one float vector per channel, and reduces such vectors to
 * single figures: level, peak, pitch, noisiness and mean frequency. The measuring functions take
 * one channel, with windows given as sample indices, so callers mix stereo down and convert
 * seconds to frames first. The pitch search probes one frequency at a time, while flatness and
 * centroid share an FFT. No function keeps state between calls.
 */
#pragma once
// Measuring helpers for audio tests: render the loopback mix, and read levels and spectra.

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"

namespace sv::audiotest {

constexpr int kRate = 44100;

// Rounds to the nearest frame, with halves away from zero: 0.005 s is 220.5 frames and gives 221.
inline int Frames(double seconds) { return static_cast<int>(std::lround(seconds * kRate)); }

struct Stereo {
  std::vector<float> left, right;
  // Averaging keeps the level of identical channels, but channels in opposite phase cancel to
  // silence. The length comes from left, so right must be at least as long.
  std::vector<float> Mid() const {
    std::vector<float> out(left.size());
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = 0.5f * (left[i] + right[i]);
    return out;
  }
};

inline Stereo Render(AudioDevice& device, double seconds) {
  const int frames = Frames(seconds);
  // The buffer holds two floats per frame, left then right, while RenderLoopback is given the
  // count in frames.
  std::vector<float> interleaved(static_cast<std::size_t>(frames) * 2);
  device.RenderLoopback(interleaved.data(), frames);
  Stereo out;
  for (int i = 0; i < frames; ++i) {
    out.left.push_back(interleaved[static_cast<std::size_t>(2 * i)]);
    out.right.push_back(interleaved[static_cast<std::size_t>(2 * i + 1)]);
  }
  return out;
}

inline double Rms(const std::vector<float>& x, std::size_t begin = 0, std::size_t end = SIZE_MAX) {
  end = std::min(end, x.size());
  // Catches an empty signal and a window starting past the end, where end - begin would be zero or
  // wrap around.
  if (begin >= end) return 0.0;
  double sum = 0.0;
  for (std::size_t i = begin; i < end; ++i) sum += static_cast<double>(x[i]) * x[i];
  return std::sqrt(sum / static_cast<double>(end - begin));
}

inline float Peak(const std::vector<float>& x, std::size_t begin = 0, std::size_t end = SIZE_MAX) {
  end = std::min(end, x.size());
  float peak = 0.0f;
  for (std::size_t i = begin; i < end; ++i) peak = std::max(peak, std::fabs(x[i]));
  return peak;
}

/// Power of frequency `hz` in x[begin, begin+length) under a Hann window (Goertzel).
inline double PowerAt(const std::vector<float>& x, std::size_t begin, std::size_t length, double hz,
                      int rate = kRate) {
  const double w = 2.0 * std::numbers::pi * hz / rate;
  const double coeff = 2.0 * std::cos(w);
  double s1 = 0.0, s2 = 0.0;
  // A window running past the signal stops early, though the Hann curve is still shaped for the
  // full length.
  for (std::size_t i = 0; i < length && begin + i < x.size(); ++i) {
    const double hann =
        0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(length));
    const double s = x[begin + i] * hann + coeff * s1 - s2;
    s2 = s1;
    s1 = s;
  }
  // The last two states give the squared magnitude without the phase. It is not divided by length,
  // so compare only powers taken over equal windows.
  return s1 * s1 + s2 * s2 - coeff * s1 * s2;
}

/// The strongest frequency between lo and hi (Hz) in a window of `length` frames at `begin`:
/// a 20 Hz search, then a 2 Hz one around the best coarse step.
inline double DominantHz(const std::vector<float>& x, std::size_t begin, std::size_t length, double lo,
                         double hi) {
  auto search = [&](double from, double to, double step) {
    // Starting below zero lets the first candidate win even in silence, so a silent window reports
    // lo. Ties keep the lower frequency.
    double best = from, bestPower = -1.0;
    for (double hz = from; hz <= to; hz += step) {
      const double p = PowerAt(x, begin, length, hz);
      if (p > bestPower) {
        bestPower = p;
        best = hz;
      }
    }
    return best;
  };
  // The 20 Hz step must be finer than the window's spectral peak, which is about 4 * kRate /
  // length wide: 86 Hz at 2048 frames. Much longer windows could let a tone fall between steps.
  const double coarse = search(lo, hi, 20.0);
  // A 1006 Hz tone searched from 300 Hz lands on the coarse step 1000, then the pass from 980 to
  // 1020 reaches 1006.
  return search(std::max(lo, coarse - 20.0), std::min(hi, coarse + 20.0), 2.0);
}

/// Power spectrum of a Hann-windowed block (radix-2 FFT; `length` a power of two; bins 0..length/2).
inline std::vector<double> PowerSpectrum(const std::vector<float>& x, std::size_t begin, std::size_t length) {
  std::vector<std::complex<double>> a(length);
  for (std::size_t i = 0; i < length; ++i) {
    const double hann =
        0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(length));
    // Samples past the end count as zero, so a short last block still fills the transform.
    a[i] = begin + i < x.size() ? x[begin + i] * hann : 0.0;
  }
  // Puts the input in bit-reversed order, which the in-place passes below need. j counts in
  // reversed bits: with length 8, i = 1 pairs with j = 4. The i < j test swaps each pair once
  // instead of undoing it later.
  for (std::size_t i = 1, j = 0; i < length; ++i) {
    std::size_t bit = length >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  for (std::size_t len = 2; len <= length; len <<= 1) {
    const double angle = -2.0 * std::numbers::pi / static_cast<double>(len);
    const std::complex<double> step(std::cos(angle), std::sin(angle));
    for (std::size_t i = 0; i < length; i += len) {
      std::complex<double> w(1.0, 0.0);
      for (std::size_t k = 0; k < len / 2; ++k) {
        // Both values are read before either slot is overwritten, as the transform reuses one
        // array.
        const std::complex<double> u = a[i + k], v = a[i + k + len / 2] * w;
        a[i + k] = u + v;
        a[i + k + len / 2] = u - v;
        w *= step;
      }
    }
  }
  // Real input makes the upper half a mirror image, so 2048 samples need only 1025 bins.
  std::vector<double> power(length / 2 + 1);
  for (std::size_t k = 0; k < power.size(); ++k) power[k] = std::norm(a[k]);
  return power;
}

/// Geometric over arithmetic mean of the power spectrum between lo and hi Hz: near 0.5 for noise,
/// near 0 for a tone.
inline double SpectralFlatness(const std::vector<float>& x, std::size_t begin, std::size_t length, double lo,
                               double hi) {
  const std::vector<double> power = PowerSpectrum(x, begin, length);
  double logSum = 0.0, sum = 0.0;
  int count = 0;
  for (std::size_t k = 0; k < power.size(); ++k) {
    const double hz = static_cast<double>(k) * kRate / static_cast<double>(length);
    if (hz < lo || hz > hi) continue;
    // The small offset keeps the logarithm finite for an empty bin. Summing logs also avoids the
    // underflow or overflow of a long product.
    logSum += std::log(power[k] + 1e-20);
    sum += power[k];
    ++count;
  }
  // Silence, or a band too narrow to hold a bin, gives 0 just as a pure tone does, so a low result
  // alone does not prove a tone.
  if (count == 0 || sum <= 0.0) return 0.0;
  return std::exp(logSum / count) / (sum / count);
}

/// Power-weighted mean frequency of the whole signal, from consecutive blocks of 2048 frames.
inline double SpectralCentroid(const std::vector<float>& x) {
  const std::size_t length = 2048;
  double weighted = 0.0, total = 0.0;
  for (std::size_t begin = 0; begin < x.size(); begin += length) {
    const std::vector<double> power = PowerSpectrum(x, begin, length);
    // Bin 0 is skipped because a constant offset would add to the total but not to the weighted
    // sum, dragging the mean down.
    for (std::size_t k = 1; k < power.size(); ++k) {
      weighted += power[k] * static_cast<double>(k) * kRate / static_cast<double>(length);
      total += power[k];
    }
  }
  return total > 0.0 ? weighted / total : 0.0;
}

/// A sine clip for playback tests.
inline std::shared_ptr<AudioClip> SineClip(double hz, double seconds, float amplitude = 0.5f,
                                           int channels = 1) {
  std::vector<float> samples;
  const int frames = Frames(seconds);
  for (int i = 0; i < frames; ++i) {
    const auto v = static_cast<float>(amplitude * std::sin(2.0 * std::numbers::pi * hz * i / kRate));
    for (int c = 0; c < channels; ++c) samples.push_back(v);
  }
  // The name drops the fraction, so 440 and 440.5 Hz clips are both called "sine440".
  return AudioClip::Create("sine" + std::to_string(static_cast<int>(hz)), channels, kRate,
                           std::move(samples));
}

}  // namespace sv::audiotest
