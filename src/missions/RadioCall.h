#pragma once
// The radio call that comes with a job's prompt, synthesised like the game's other sounds: the channel
// opens with a squelch, two alert tones sound, a dispatcher's voice speaks (a radio-band babble whose
// syllables follow the words of the call text), and the channel closes.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sv {

class AudioClip;

/// Mono float samples at synth::kSampleRate, -1..1. The same seed and text give the same samples; the
/// voice stops after about 3.6 s whatever the length of the text.
std::vector<float> RadioCallSamples(std::uint32_t seed, std::string_view text);
/// The call as a clip named "RadioCall <name>".
std::shared_ptr<AudioClip> MakeRadioCall(const std::string& name, std::uint32_t seed, std::string_view text);

}  // namespace sv
