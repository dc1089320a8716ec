#pragma once
// The wheeled-vehicle controller: sits on the vehicle's object next to its Rigidbody and colliders and
// turns four inputs (steering, throttle, brake, handbrake) into wheel forces on Bullet's raycast
// vehicle. Inputs are read when each physics step runs: whatever was written before it (in Update or
// in any FixedUpdate) drives that step. Wheel rays ignore the vehicle's own colliders, triggers and
// layers the collision matrix keeps apart from the vehicle's layer. A vehicle whose wheels are
// neither steered nor driven (a trailer) just rolls.

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/vehicle/DrivingInputs.h"
#include "platform/vehicle/VehicleSettings.h"

namespace sv {

class Collider;
class Rigidbody;
class Transform;
struct VehicleBullet;

/// What one wheel did in the last physics step.
struct WheelState {
  bool IsGrounded = false;
  Vector3 ContactPoint;                ///< World, valid while grounded.
  Vector3 ContactNormal;               ///< World, valid while grounded.
  Collider* GroundCollider = nullptr;  ///< What the wheel stands on; valid until the next step.
  float SuspensionLength = 0.0f;       ///< Metres from the mount to the wheel centre.
  float SteerAngle = 0.0f;             ///< Degrees, positive to the right.
  float Rotation = 0.0f;      ///< Degrees the wheel has rolled (forward positive), wrapped to [0, 360).
  float SidewaysSlip = 0.0f;  ///< m/s the tyre slides across the ground, signed along the wheel's right.
  /// 0..1: 0 while the tyre grips, towards 1 the more it slides (friction saturated, sideways slide,
  /// a locked handbrake wheel).
  float SkidAmount = 0.0f;
};

class VehicleController final : public Behaviour {
 public:
  VehicleController();
  ~VehicleController() override;

  /// Replaces the tuning; the wheels are rebuilt at the next step. The mass and centre of mass are
  /// written to the Rigidbody now (or at the first step if it is added later). Impossible values
  /// (a mass of 0, a negative radius, NaN) are logged and replaced by the defaults.
  void SetSettings(VehicleSettings value);
  const VehicleSettings& Settings() const { return settings; }

  // Inputs (clamped): steering -1 (left) .. 1 (right); throttle -1 (backwards) .. 1; brake and
  // handbrake 0..1. A driven wheel ignores the brakes while the throttle is not 0.
  /// All four at once, as a driver writes them each step.
  void SetInputs(const DrivingInputs& inputs);
  DrivingInputs Inputs() const { return {steering, throttle, brake, handbrake}; }
  void SetSteering(float value);
  void SetThrottle(float value);
  void SetBrake(float value);
  void SetHandbrake(float value);
  float Steering() const { return steering; }
  float Throttle() const { return throttle; }
  float Brake() const { return brake; }
  float Handbrake() const { return handbrake; }

  /// m/s along the vehicle's forward axis, negative when reversing.
  float ForwardSpeed() const;
  /// m/s the drive force stops at. Changing it leaves the tuning's value alone.
  float ForwardSpeedLimit() const { return forwardSpeedLimit; }
  void SetForwardSpeedLimit(float metresPerSecond);
  /// Newtons at full throttle.
  float MaxDriveForce() const { return maxDriveForce; }
  void SetMaxDriveForce(float newtons);

  /// Where the steered wheels point now as a fraction of full lock, -1..1 (follows Steering at
  /// SteerRate); the steering-wheel visual reads it.
  float SteerPosition() const { return steerPosition; }
  /// 0 (idle) .. 1 (top of the rev range) from speed and throttle: drives the engine sound.
  float EngineRevs() const { return engineRevs; }

  int WheelCount() const { return static_cast<int>(wheels.size()); }
  /// `index` in 0 .. WheelCount()-1.
  const WheelState& Wheel(int index) const { return wheels[static_cast<size_t>(index)]; }
  bool IsAnyWheelGrounded() const;
  /// The largest SkidAmount of the grounded wheels.
  float MaxSkidAmount() const;

  /// A Transform (usually a child) put at wheel `index`'s centre and turned with its steering and
  /// rolling every frame; its rotation relative to the vehicle when set is its rest orientation.
  /// Null clears it.
  void SetWheelVisual(int index, Transform* visual);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void FixedUpdate() override;
  void LateUpdate() override;

 private:
  struct Visual {
    Ref<Transform> transform;
    Quaternion restRotation;
  };
  bool EnsureVehicle();
  void ReleaseVehicle();
  void ApplySettingsToBody();
  void ApplyInputs(float dt);
  void ReadWheelStates();

  VehicleSettings settings;
  Ref<Rigidbody> body;
  std::unique_ptr<VehicleBullet> bullet;
  std::vector<WheelState> wheels;
  std::vector<Visual> visuals;
  float steering = 0.0f;
  float throttle = 0.0f;
  float brake = 0.0f;
  float handbrake = 0.0f;
  float forwardSpeedLimit = 0.0f;
  float maxDriveForce = 0.0f;
  float steerPosition = 0.0f;
  float engineRevs = 0.0f;
  bool wheelsDirty = true;
  bool bodyConfigured = false;
  bool warnedNoBody = false;
};

}  // namespace sv
