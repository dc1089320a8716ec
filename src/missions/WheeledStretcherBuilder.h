#pragma once
// Makes the walker's trolley (the STRETCHER tool's object) the wheeled stretcher of the jobs: a hidden
// patient figure on its bed for each person index, the rolling sound, and a trigger around the bed that
// jams the player when it runs into something.

namespace sv {

class GameObject;
class PeopleLibrary;
class SoundSynth;
class WheeledStretcher;

/// Equips `trolley` (its meshes already built below it). Without `people` the stretcher carries no
/// figures; without `synth` it rolls silently. `personCount` figures are made, for indices 0 and up.
/// Call while building the scene.
WheeledStretcher* EquipWheeledStretcher(GameObject& trolley, const PeopleLibrary* people, SoundSynth* synth,
                                        int personCount);

}  // namespace sv
