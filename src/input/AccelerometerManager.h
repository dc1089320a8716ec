#pragma once
// Tilt steering: the device acceleration, smoothed, turned by the pose held at the last calibration so
// that pose reads as neutral. While tilt is the chosen control method, the player drives and the in-game
// HUD is in front (and no game controller is in use), the calibrated x component is written to
// "Horizontal_TouchInput" every frame, so tilting steers exactly as the on-screen joystick does.

#include "platform/core/Component.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector3.h"

namespace sv {

class AccelerometerManager : public Behaviour {
 public:
  /// The newest manager created.
  static AccelerometerManager* Instance;

  /// Smoothing speed: the share of the way to the new reading covered per second of real time is
  /// LerpSpeed × dt (clamped to 1).
  float LerpSpeed = 20.0f;

  /// The smoothed device acceleration in units of gravity (device axes).
  Vector3 RawSmoothedAngle() const { return rawSmoothedAngle; }

  /// Takes a reading at once and makes the pose now held the neutral one.
  void SetCalibrationAngle();
  /// Smooths a new reading into RawSmoothedAngle (at once when `DoInstant`) and returns it turned by
  /// the calibration (all zeros before the first calibration).
  Vector3 GetAngle(bool DoInstant);

 protected:
  void Awake() override;
  void OnDestroy() override;
  void Update() override;

 private:
  bool WantsTiltSteering() const;

  Vector3 rawSmoothedAngle;
  Matrix4x4 calibrationMatrix = Matrix4x4::Zero();
};

}  // namespace sv
