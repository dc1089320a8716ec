#pragma once
// Footsteps on three kinds of ground: a heel strike and a softer toe a few hundredths of a second later,
// coloured by what the foot lands on. Mono float samples at synth::kSampleRate; `seed` feeds the noise.

#include <cstdint>
#include <vector>

namespace sv::synth {

std::vector<float> FootstepHard(std::uint64_t seed);   // tarmac, paving, concrete: a dry, bright tap
std::vector<float> FootstepGrass(std::uint64_t seed);  // grass and earth: a dull thud and a rustle
std::vector<float> FootstepFloor(std::uint64_t seed);  // boards indoors: a knock with a hollow ring

}  // namespace sv::synth
