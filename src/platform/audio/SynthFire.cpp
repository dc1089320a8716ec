/*
 * Builds two looping noise textures, a fire and a hose, out of filtered random samples. Both level
 * their layers first, shape them with sines that complete whole cycles, and normalise the sum
 * last, so the mix ratios survive and the final level is fixed. One generator feeds a whole sound
 * in sequence, so adding or reordering a draw changes the random values after it.
 */
#include "platform/audio/SynthFire.h"

#include <cmath>

#include "platform/audio/SynthTools.h"

namespace sv::synth {

std::vector<float> FireBurningLoop(std::uint64_t seed) {
  const int n = Frames(3.0);
  Noise noise(seed);
  std::vector<float> roar(static_cast<std::size_t>(n));
  for (float& s : roar) s = noise.Next();
  FilterLoop(roar, Biquad::LowPass(350.0));
  FilterLoop(roar, Biquad::HighPass(40.0));
  std::vector<float> hiss(static_cast<std::size_t>(n));
  for (float& s : hiss) s = noise.Next();
  FilterLoop(hiss, Biquad::HighPass(3000.0));
  // With both layers at the same level the gains below are true ratios: before the swell, the roar
  // at 0.6 is ten times the hiss at 0.06.
  Normalize(roar, 1.0f);
  Normalize(hiss, 1.0f);

  LoopBuffer out(n);
  for (int i = 0; i < n; ++i) {
    // The flames breathe: two slow swells of whole cycles per loop, so the seam does not show.
    const double u = static_cast<double>(i) / n;
    // The two sines together reach at most 0.25 either way, so the swell stays between 0.5 and 1
    // and the roar never dies out.
    const float swell = static_cast<float>(0.75 + 0.15 * std::sin(kTwoPi * 2.0 * u) + 0.1 * std::sin(kTwoPi * 5.0 * u));
    out.Add(i, 0.6f * swell * roar[static_cast<std::size_t>(i)] + 0.06f * hiss[static_cast<std::size_t>(i)]);
  }
  // Crackles: short bright snaps at random, some in quick clusters as wood splits.
  for (int c = 0; c < 90; ++c) {
    const long long at = static_cast<long long>(noise.Range(0.0f, 1.0f) * static_cast<float>(n));
    const int snaps = noise.Next() > 0.6f ? 3 : 1;
    for (int k = 0; k < snaps; ++k) {
      std::vector<float> snap(static_cast<std::size_t>(Frames(0.012)));
      for (std::size_t i = 0; i < snap.size(); ++i)
        snap[i] = noise.Next() * AttackDecay(static_cast<double>(i) / kSampleRate, 0.0002, 0.0025);
      Filter(snap, Biquad::BandPass(noise.Range(1500.0f, 4500.0f), 1.2));
      // Snaps in a cluster start 15 ms apart and last 12 ms, so a 3 ms gap keeps them distinct.
      out.Mix(at + Frames(0.015) * k, snap, noise.Range(1.0f, 3.0f));
    }
  }
  std::vector<float> samples = out.Take();
  Normalize(samples, 0.7f);
  return samples;
}

std::vector<float> HoseWaterLoop(std::uint64_t seed) {
  const int n = Frames(2.0);
  Noise noise(seed);
  std::vector<float> rush(static_cast<std::size_t>(n));
  for (float& s : rush) s = noise.Next();
  FilterLoop(rush, Biquad::BandPass(1400.0, 0.6));
  std::vector<float> body(static_cast<std::size_t>(n));
  for (float& s : body) s = noise.Next();
  FilterLoop(body, Biquad::LowPass(400.0));
  Normalize(rush, 1.0f);
  Normalize(body, 1.0f);
  std::vector<float> out(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    // Eight flutters a loop, a whole number, so the seam does not show.
    const float flutter = static_cast<float>(0.9 + 0.1 * std::sin(kTwoPi * 8.0 * i / n));
    out[static_cast<std::size_t>(i)] =
        flutter * (0.7f * rush[static_cast<std::size_t>(i)] + 0.4f * body[static_cast<std::size_t>(i)]);
  }
  Normalize(out, 0.6f);
  return out;
}

}  // namespace sv::synth
