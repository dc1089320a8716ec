#include "platform/audio/SynthTrolley.h"

#include <cmath>

#include "platform/audio/SynthTools.h"

namespace sv::synth {

std::vector<float> TrolleyLoop(std::uint64_t seed) {
  const int n = Frames(2.0);
  Noise noise(seed);
  std::vector<float> rumble(static_cast<std::size_t>(n));
  for (float& s : rumble) s = noise.Next();
  std::vector<float> rattle = rumble;
  FilterLoop(rumble, Biquad::LowPass(180.0));
  FilterLoop(rattle, Biquad::BandPass(2300.0, 3.0));

  // Four castors, each ticking once a turn at a slightly different rate; the ticks wrap at the loop end.
  LoopBuffer ticks(n);
  const std::vector<float> tick = [&] {
    std::vector<float> t(static_cast<std::size_t>(Frames(0.012)));
    for (std::size_t i = 0; i < t.size(); ++i)
      t[i] = noise.Next() * AttackDecay(static_cast<double>(i) / kSampleRate, 0.0005, 0.003);
    Filter(t, Biquad::BandPass(900.0, 2.0));
    return t;
  }();
  for (double perSecond : {5.0, 5.5, 6.0, 6.5})
    for (double at = noise.Range(0.0f, 0.1f); at < 2.0; at += 1.0 / perSecond)
      ticks.Mix(Frames(at), tick, noise.Range(0.5f, 1.0f));
  std::vector<float> clicks = ticks.Take();

  std::vector<float> out(static_cast<std::size_t>(n));
  for (std::size_t i = 0; i < out.size(); ++i) {
    // The frame rattles in bursts as the wheels cross the paving joints, twice a second.
    const double t = static_cast<double>(i) / kSampleRate;
    const float shake = 0.5f + 0.5f * static_cast<float>(std::sin(kTwoPi * 2.0 * t));
    out[i] = 1.0f * rumble[i] + 0.25f * shake * rattle[i] + 0.6f * clicks[i];
  }
  Normalize(out, 0.5f);
  return out;
}

}  // namespace sv::synth
