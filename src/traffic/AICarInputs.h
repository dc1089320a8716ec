#pragma once

namespace sv {

/// The driving inputs of a traffic car off the rails, as its last update left them.
struct AICarInputs {
  float InputAcceleration = 0.0f;  ///< -1..1
  float InputBrake = 0.0f;         ///< 0..1
  float InputHorizontal = 0.0f;    ///< Steering, -1 (left) .. 1 (right).
  float InputVertical = 0.0f;      ///< Only ever zeroed.
  float InputNitro = 0.0f;         ///< Only ever zeroed.
  bool IsHandbrakeActive = false;
  float Speed = 0.0f;  ///< Miles per hour along the car's forward axis.
  float SpeedPercent = 0.0f;
  float WantedRPM = 0.0f;
  float RPMPercent = 0.0f;
  bool WantToReverse = false;
  float WantToReverseTimer = 0.0f;  ///< Seconds.
  float StuckTimer = 0.0f;          ///< Not read.
};

}  // namespace sv
