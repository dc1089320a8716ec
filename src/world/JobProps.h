#pragma once
// What the jobs put in the streets, made of the engine's boxes and particles: the glowing zone a step
// waits for, a car on its roof to ram, a barred door to break open.

#include "platform/math/Vector3.h"

namespace sv {

class AmbulanceDestructable;
class GameObject;
class PlayerDestructable;

/// A translucent glowing column the zone's size on its object (which stands on the zone's floor), red
/// to drive into and yellow to walk into, `ahead` metres along the zone's facing; the zone shows it while
/// its step waits.
void AddZoneMarker(GameObject& zone, Vector3 size, bool driving, float ahead = 0.0f);
/// A car on its roof at `spot`: the ramming target with its trigger, the car, its burst and the marker
/// that floats over it while the step waits.
AmbulanceDestructable* AddWreck(GameObject& spot);
/// A barred door at `spot`, broken by the "Break" mini-game, with its burst of splinters.
PlayerDestructable* AddBreakable(GameObject& spot);

}  // namespace sv
