#pragma once
// The four inputs a wheeled vehicle is driven by, written together once per step by whoever drives it.

namespace sv {

struct DrivingInputs {
  float Steering = 0.0f;   ///< -1 (left) .. 1 (right).
  float Throttle = 0.0f;   ///< -1 (backwards) .. 1.
  float Brake = 0.0f;      ///< 0..1.
  float Handbrake = 0.0f;  ///< 0..1.
};

}  // namespace sv
