#include "platform/audio/SynthFootsteps.h"

#include <cmath>
#include <cstddef>

#include "platform/audio/SynthTools.h"

namespace sv::synth {

namespace {

constexpr double kToeDelay = 0.045;  // seconds from heel to toe

double Seconds(int frame) { return static_cast<double>(frame) / kSampleRate; }

// Noise with a fast attack and a decay of `tau` seconds, `seconds` long, through `filter`.
std::vector<float> Impact(Noise& noise, double seconds, double tau, Biquad filter) {
  const int n = Frames(seconds);
  std::vector<float> out(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i)
    out[static_cast<std::size_t>(i)] = noise.Next() * AttackDecay(Seconds(i), 0.001, tau);
  Filter(out, filter);
  Normalize(out, 1.0f);
  return out;
}

// A damped sine at `hz` with a decay of `tau` seconds: the body of what is struck.
std::vector<float> Ring(double hz, double seconds, double tau) {
  const int n = Frames(seconds);
  std::vector<float> out(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    const double t = Seconds(i);
    out[static_cast<std::size_t>(i)] =
        static_cast<float>(std::sin(kTwoPi * hz * t) * AttackDecay(t, 0.0015, tau));
  }
  return out;
}

// Heel, then the toe a little later and quieter; the same recipe for both, from the same noise.
std::vector<float> HeelAndToe(const std::vector<float>& heel, const std::vector<float>& toe, double length) {
  std::vector<float> out(static_cast<std::size_t>(Frames(length)), 0.0f);
  MixInto(out, heel, 0, 1.0f);
  MixInto(out, toe, Frames(kToeDelay), 0.55f);
  out.resize(static_cast<std::size_t>(Frames(length)));
  FadeEdges(out, 0.0005, 0.02);
  Normalize(out, 0.8f);
  return out;
}

}  // namespace

std::vector<float> FootstepHard(std::uint64_t seed) {
  Noise noise(seed);
  auto strike = [&](double tau) {
    std::vector<float> s = Impact(noise, 0.08, tau, Biquad::BandPass(2600.0, 0.9));
    MixInto(s, Ring(140.0, 0.06, 0.012), 0, 0.5f);
    return s;
  };
  return HeelAndToe(strike(0.010), strike(0.007), 0.16);
}

std::vector<float> FootstepGrass(std::uint64_t seed) {
  Noise noise(seed);
  auto strike = [&](double tau) {
    std::vector<float> s = Impact(noise, 0.07, tau, Biquad::LowPass(500.0));
    // Blades brushing the shoe: sparse high crackle over the thud.
    std::vector<float> brush = Impact(noise, 0.12, 0.04, Biquad::HighPass(3500.0));
    for (std::size_t i = 0; i < brush.size(); ++i)
      if (noise.Range(0.0f, 1.0f) > 0.25f) brush[i] *= 0.2f;
    MixInto(s, brush, 0, 0.35f);
    return s;
  };
  return HeelAndToe(strike(0.02), strike(0.015), 0.22);
}

std::vector<float> FootstepFloor(std::uint64_t seed) {
  Noise noise(seed);
  auto strike = [&](double tau) {
    std::vector<float> s = Impact(noise, 0.05, tau, Biquad::BandPass(1200.0, 1.2));
    MixInto(s, Ring(220.0, 0.12, 0.03), 0, 0.8f);
    MixInto(s, Ring(570.0, 0.08, 0.015), 0, 0.25f);
    return s;
  };
  return HeelAndToe(strike(0.008), strike(0.006), 0.2);
}

}  // namespace sv::synth
