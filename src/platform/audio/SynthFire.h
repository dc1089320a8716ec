#pragma once
// The fire jobs' synthesised sounds (see SynthSounds.h for the rules every builder keeps).

#include <cstdint>
#include <vector>

namespace sv::synth {

/// A 3 s seamless loop of a fire: a low roar that breathes, a hiss, and wood crackling.
std::vector<float> FireBurningLoop(std::uint64_t seed);
/// A 2 s seamless loop of a hose running: a steady rush of water with a faint flutter.
std::vector<float> HoseWaterLoop(std::uint64_t seed);

}  // namespace sv::synth
