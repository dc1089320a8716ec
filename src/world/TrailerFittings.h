#pragma once
// What makes a towed trailer more than a box on wheels: the loader parts its tuning moves (a ramp
// hinged at the back of the bed), cargo layouts of crates, drums and sacks for the bed, the loader,
// tear and repair sounds, and the tow rope drawn from the vehicle's hitch to the trailer's drawbar.

namespace sv {

class AudioMixer;
class SoundSynth;
struct VehicleData;
struct VehicleRosterEntry;

/// Fits the trailer of `vehicle`, built from `entry` (nothing when it has none). `synth` gives the
/// sounds (silent without one), `mixer` the group they play through (pause and mute). Call while
/// building, before the first frame.
void FitTrailer(VehicleData& vehicle, const VehicleRosterEntry& entry, SoundSynth* synth, AudioMixer* mixer);

}  // namespace sv
