#pragma once
// The stretcher's castors rolling over paving: a low rumble, a rattle of the frame and the tick of each
// wheel seam, made to loop without a seam. Mono float samples at synth::kSampleRate.

#include <cstdint>
#include <vector>

namespace sv::synth {

std::vector<float> TrolleyLoop(std::uint64_t seed);

}  // namespace sv::synth
