/*
 * Splits one signed pedal value into throttle, brake and handbrake by the forward speed: rolling
 * back, near standstill or moving forward.
 */
#include "vehicles/DrivingInput.h"

#include <cmath>

namespace sv {

DrivingInputs MapDrivingInput(float acceleration, float steer, float forwardSpeed) {
  DrivingInputs out;
  out.Steering = steer;
  const float magnitude = std::fabs(acceleration);
  if (forwardSpeed <= -1.0f) {
    if (acceleration > 0.0f) {
      out.Brake = magnitude;
    } else if (acceleration == 0.0f) {
      out.Brake = 0.1f;
    } else {
      out.Throttle = acceleration;
    }
  } else if (forwardSpeed < 1.0f) {
    // With no pedal near standstill, both brakes hold the vehicle.
    if (acceleration == 0.0f) {
      out.Brake = 1.0f;
      out.Handbrake = 1.0f;
    } else {
      out.Throttle = acceleration;
    }
  } else {
    if (acceleration > 0.0f) {
      out.Throttle = acceleration;
    } else if (acceleration == 0.0f) {
      out.Brake = 0.1f;
    } else if (std::fabs(steer) <= 0.1f || forwardSpeed < 10.0f) {
      out.Brake = magnitude;
    } else {
      // Pedal -1 with steer 0.5 gives handbrake 1 at speed 15, but brake 1 at speed 8.
      out.Handbrake = magnitude;
    }
  }
  return out;
}

}  // namespace sv
