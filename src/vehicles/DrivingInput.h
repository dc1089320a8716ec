#pragma once
// The driving input mapping: the player's acceleration and steering, and the vehicle's signed speed,
// turned into the four inputs of the wheeled-vehicle controller.

#include "platform/vehicle/DrivingInputs.h"

namespace sv {

/// `acceleration` and `steer` as the input manager reports them (-1..1); `forwardSpeed` in m/s,
/// negative when reversing. Backward input brakes while moving forward and reverses only below
/// 1 m/s; no input coasts on a light brake, or holds both brakes when almost stopped; braking while
/// steering at 10 m/s or more uses the handbrake so the vehicle slides through the turn.
DrivingInputs MapDrivingInput(float acceleration, float steer, float forwardSpeed);

}  // namespace sv
