/*
 * Supplies the parts the sound builders are made of: seeded noise, second-order filters,
 * envelopes, a harmonic oscillator and ways to mix into plain or wrapping buffers. Most helpers
 * change a vector in place, and times in seconds become sample positions through Frames. Noise and
 * Biquad carry state from one call to the next, so the order of calls shapes their output.
 * FilterLoop, LoopBuffer and the whole-cycle mode of SweepTone exist to make buffers repeat
 * without a seam.
 */
#include "platform/audio/SynthTools.h"

#include <algorithm>
#include <cmath>

namespace sv::synth {

// Rounds to the nearest frame, so the sum of two converted times can differ by a frame from the
// converted sum.
int Frames(double seconds) { return static_cast<int>(std::lround(seconds * kSampleRate)); }

// 64-bit FNV-1a: the same name gives the same seed on each run, which std::hash does not promise.
std::uint64_t SeedFor(std::string_view name) {
  std::uint64_t hash = 14695981039346656037ull;
  for (char c : name) {
    // The cast stops bytes above 127 from being sign-extended where char is signed, which would
    // change the hash between platforms.
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  return hash;
}

// An xorshift state of zero stays zero for good, so a zero seed is replaced by a fixed nonzero
// one.
Noise::Noise(std::uint64_t seed) : state(seed != 0 ? seed : 0x9E3779B97F4A7C15ull) {}

float Noise::Next() {
  state ^= state >> 12;
  state ^= state << 25;
  state ^= state >> 27;
  const std::uint64_t value = state * 2685821657736338717ull;
  // Top 24 bits give an exact float in [0, 1).
  const float unit = static_cast<float>(value >> 40) / 16777216.0f;
  // Stretches [0, 1) to [-1, 1).
  return unit * 2.0f - 1.0f;
}

// Uses up one draw, just as Next does.
float Noise::Range(float lo, float hi) { return lo + (Next() * 0.5f + 0.5f) * (hi - lo); }

namespace {
struct Rbj {
  double cosW, alpha;
};
// Holds the frequency between 1 Hz and just under half the sample rate, where the filter formulas
// stay stable. q must be positive.
Rbj Prepare(double hz, double q) {
  const double w = kTwoPi * std::clamp(hz, 1.0, kSampleRate * 0.49) / kSampleRate;
  return {std::cos(w), std::sin(w) / (2.0 * q)};
}
}  // namespace

// The coefficients are divided by a0 here so that Process needn't do it. They sum to a gain of 1
// at 0 Hz.
Biquad Biquad::LowPass(double cutoffHz, double q) {
  const Rbj r = Prepare(cutoffHz, q);
  const double a0 = 1.0 + r.alpha;
  Biquad f;
  f.b0 = (1.0 - r.cosW) / 2.0 / a0;
  f.b1 = (1.0 - r.cosW) / a0;
  f.b2 = f.b0;
  f.a1 = -2.0 * r.cosW / a0;
  f.a2 = (1.0 - r.alpha) / a0;
  return f;
}

Biquad Biquad::HighPass(double cutoffHz, double q) {
  const Rbj r = Prepare(cutoffHz, q);
  const double a0 = 1.0 + r.alpha;
  Biquad f;
  f.b0 = (1.0 + r.cosW) / 2.0 / a0;
  // The minus sign makes b0, b1 and b2 sum to zero, so a constant offset is removed.
  f.b1 = -(1.0 + r.cosW) / a0;
  f.b2 = f.b0;
  f.a1 = -2.0 * r.cosW / a0;
  f.a2 = (1.0 - r.alpha) / a0;
  return f;
}

Biquad Biquad::BandPass(double centreHz, double q) {
  // Constant 0 dB peak gain.
  const Rbj r = Prepare(centreHz, q);
  const double a0 = 1.0 + r.alpha;
  Biquad f;
  f.b0 = r.alpha / a0;
  f.b1 = 0.0;
  f.b2 = -r.alpha / a0;
  f.a1 = -2.0 * r.cosW / a0;
  f.a2 = (1.0 - r.alpha) / a0;
  return f;
}

float Biquad::Process(float x) {
  const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
  // The older value must be moved on before the newer one overwrites it.
  x2 = x1;
  x1 = x;
  y2 = y1;
  y1 = y;
  return static_cast<float>(y);
}

// The filter is taken by value, so its history ends with this call and the caller's copy is
// untouched.
void Filter(std::vector<float>& samples, Biquad filter) {
  for (float& s : samples) s = filter.Process(s);
}

void FilterLoop(std::vector<float>& samples, Biquad filter) {
  // The first pass only fills the filter's history with the end of the loop; the second then
  // starts as if the loop had already been playing.
  for (float s : samples) filter.Process(s);
  for (float& s : samples) s = filter.Process(s);
}

void LoopBuffer::Mix(long long frame, const std::vector<float>& samples, float gain) {
  const auto n = static_cast<long long>(data.size());
  if (n == 0) return;
  // In C++ the remainder of a negative number is negative, hence the added n: with n = 100, frame
  // -3 lands on 97.
  auto at = static_cast<std::size_t>(((frame % n) + n) % n);
  for (float s : samples) {
    data[at] += s * gain;
    if (++at == data.size()) at = 0;
  }
}

void LoopBuffer::Add(long long frame, float value) {
  const auto n = static_cast<long long>(data.size());
  if (n == 0) return;
  data[static_cast<std::size_t>(((frame % n) + n) % n)] += value;
}

// Climbs in a straight line to 1 at t = attack, then falls to about 0.37 after each further tau.
// An attack of 0 skips the division and starts at 1.
float AttackDecay(double t, double attack, double tau) {
  if (t < 0.0) return 0.0f;
  if (t < attack) return static_cast<float>(t / attack);
  return static_cast<float>(std::exp(-(t - attack) / tau));
}

float Gate(double t, double start, double length, double ramp) {
  const double u = t - start;
  if (u < 0.0 || u > length) return 0.0f;
  // Distance to the nearer end, capped at ramp. If ramp exceeds half the length, the gate never
  // fully opens; a ramp of 0 returns 1 below before any division.
  const double edge = std::min({u, length - u, ramp});
  if (edge >= ramp) return 1.0f;
  return static_cast<float>(0.5 - 0.5 * std::cos(kPi * edge / ramp));
}

std::vector<float> SweepTone(std::vector<float> hz, const std::vector<float>& harmonics, bool wholeCycles) {
  if (wholeCycles && !hz.empty()) {
    double cycles = 0.0;
    for (float f : hz) cycles += f / static_cast<double>(kSampleRate);
    // A sweep of 100.4 cycles is scaled by about 0.996 to 100, so the phase ends where it began.
    // At least one cycle is kept.
    const double whole = std::max(1.0, std::round(cycles));
    const auto scale = static_cast<float>(whole / cycles);
    for (float& f : hz) f *= scale;
  }
  std::vector<float> out(hz.size());
  double phase = 0.0;  // in cycles, kept in [0, 1)
  for (std::size_t i = 0; i < hz.size(); ++i) {
    // sin(k·θ) by the Chebyshev recurrence: two trigonometric calls per frame, not one per harmonic.
    const double theta = kTwoPi * phase;
    const double sin1 = std::sin(theta), twoCos = 2.0 * std::cos(theta);
    double previous = 0.0, currentSin = sin1, value = 0.0;
    for (std::size_t k = 0; k < harmonics.size(); ++k) {
      // Harmonics above the Nyquist limit would fold back as noise.
      if (hz[i] * static_cast<double>(k + 1) >= kSampleRate * 0.45) break;
      value += harmonics[k] * currentSin;
      // Uses sin((k+1)θ) = 2cosθ·sin(kθ) - sin((k-1)θ), so a harmonic with zero weight must still
      // be stepped through.
      const double next = twoCos * currentSin - previous;
      previous = currentSin;
      currentSin = next;
    }
    out[i] = static_cast<float>(value);
    phase += hz[i] / static_cast<double>(kSampleRate);
    phase -= std::floor(phase);
  }
  return out;
}

void Normalize(std::vector<float>& samples, float peak) {
  float largest = 0.0f;
  for (float s : samples) largest = std::max(largest, std::fabs(s));
  // Silence has no peak to scale and is left as it is.
  if (largest <= 0.0f) return;
  const float scale = peak / largest;
  for (float& s : samples) s *= scale;
}

void FadeEdges(std::vector<float>& samples, double fadeInSeconds, double fadeOutSeconds) {
  const int n = static_cast<int>(samples.size());
  const int in = std::min(Frames(fadeInSeconds), n);
  const int out = std::min(Frames(fadeOutSeconds), n);
  for (int i = 0; i < in; ++i) {
    samples[static_cast<std::size_t>(i)] *= static_cast<float>(0.5 - 0.5 * std::cos(kPi * i / in));
  }
  for (int i = 0; i < out; ++i) {
    // Counts back from the end, so the very last sample is multiplied by 0.
    samples[static_cast<std::size_t>(n - 1 - i)] *= static_cast<float>(0.5 - 0.5 * std::cos(kPi * i / out));
  }
}

void MixInto(std::vector<float>& target, const std::vector<float>& source, int offsetFrames, float gain) {
  // A negative offset is moved to 0; the start of the source is not cut off.
  const std::size_t start = static_cast<std::size_t>(std::max(offsetFrames, 0));
  if (target.size() < start + source.size()) target.resize(start + source.size(), 0.0f);
  for (std::size_t i = 0; i < source.size(); ++i) target[start + i] += source[i] * gain;
}

}  // namespace sv::synth
