#pragma once
// Small signal-building blocks for the game's synthesised sounds: seeded noise, filters,
// envelopes and a circular buffer that makes loops seamless. Mono float samples, -1..1.

#include <cstdint>
#include <string_view>
#include <vector>

namespace sv::synth {

constexpr int kSampleRate = 44100;
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

/// Frames in `seconds` at kSampleRate.
int Frames(double seconds);

/// A stable seed from a clip name (FNV-1a), so every clip has its own repeatable noise.
std::uint64_t SeedFor(std::string_view name);

/// xorshift64* noise: the same seed gives the same sequence on every run and machine.
class Noise {
 public:
  explicit Noise(std::uint64_t seed);
  /// Uniform in -1..1.
  float Next();
  /// Uniform in lo..hi.
  float Range(float lo, float hi);

 private:
  std::uint64_t state;
};

/// RBJ biquad filter (direct form I).
class Biquad {
 public:
  static Biquad LowPass(double cutoffHz, double q = 0.7071);
  static Biquad HighPass(double cutoffHz, double q = 0.7071);
  static Biquad BandPass(double centreHz, double q);
  float Process(float x);
  void Reset() { x1 = x2 = y1 = y2 = 0.0; }

 private:
  double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};

/// Runs `filter` over a looping clip so that its start continues from its end: one pass to reach
/// the loop's steady state, then the pass that is kept.
void FilterLoop(std::vector<float>& samples, Biquad filter);
/// Runs `filter` over a one-shot, starting from rest.
void Filter(std::vector<float>& samples, Biquad filter);

/// A mix buffer whose writes past the end wrap to the start: a note that rings over the loop
/// point is heard at the beginning, so the loop has no seam.
class LoopBuffer {
 public:
  explicit LoopBuffer(int frames) : data(static_cast<std::size_t>(frames), 0.0f) {}
  void Add(long long frame, float value);
  /// Adds `samples` × `gain` starting at `frame`, wrapping at the end.
  void Mix(long long frame, const std::vector<float>& samples, float gain);
  int Size() const { return static_cast<int>(data.size()); }
  std::vector<float> Take() { return std::move(data); }

 private:
  std::vector<float> data;
};

/// Linear attack then exponential decay with time constant `tau` (seconds), at time t (seconds).
float AttackDecay(double t, double attack, double tau);
/// 0 outside [start, start+length], raised-cosine ramps of `ramp` seconds at both ends, 1 between.
float Gate(double t, double start, double length, double ramp);

/// Sine tone whose frequency follows `hz` (one value per frame), with harmonic amplitudes
/// `harmonics[k]` for harmonic k+1. With `wholeCycles` the frequencies are scaled by a hair so
/// the clip holds a whole number of cycles and repeats without a click.
std::vector<float> SweepTone(std::vector<float> hz, const std::vector<float>& harmonics, bool wholeCycles);

/// Scales so the largest magnitude is `peak` (silence stays silence).
void Normalize(std::vector<float>& samples, float peak);
/// Short raised-cosine fades at both ends so a one-shot starts and ends at zero.
void FadeEdges(std::vector<float>& samples, double fadeInSeconds, double fadeOutSeconds);
/// Adds `source` into `target` starting at `offsetFrames`, scaled by `gain` (growing `target` as needed).
void MixInto(std::vector<float>& target, const std::vector<float>& source, int offsetFrames, float gain);

}  // namespace sv::synth
