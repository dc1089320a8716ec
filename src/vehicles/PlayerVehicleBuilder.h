#pragma once
// Makes the scene objects of one roster vehicle: the container with its body, wheels, damage, tyre
// effects, audio, siren, water handler, crash detector and behaviour, the anchors the camera, the
// driver and the patient use, and the trailer when the vehicle tows one. Both roots are left
// inactive, at the world origin (the trailer behind the vehicle), until the vehicle manager spawns them.

#include "vehicles/VehicleData.h"
#include "vehicles/VehicleRoster.h"

namespace sv {

class Scene;
class SoundSynth;

/// `synth`, when given, supplies the siren clips ("SirenStinger", "SirenWail", "SirenYelp").
VehicleData BuildPlayerVehicle(Scene& scene, const VehicleRosterEntry& entry, SoundSynth* synth = nullptr);

}  // namespace sv
