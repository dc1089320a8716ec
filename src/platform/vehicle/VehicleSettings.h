#pragma once
// Tuning of a wheeled vehicle as plain data (loaded from content, never changed by the simulation).
// The run-time state (inputs, speed, wheel contacts) lives in VehicleController beside it.

#include <vector>

#include "platform/math/Vector3.h"

namespace sv {

/// One wheel, in the vehicle object's local frame (x right, y up, z forward).
struct WheelSettings {
  /// Top of the suspension (metres, object-local). The wheel centre hangs SuspensionRestLength
  /// below it when the spring is unloaded; the ray that finds the ground starts here.
  Vector3 Position;
  float Radius = 0.4f;                   ///< Metres.
  float SuspensionRestLength = 0.3f;     ///< Metres of travel from the mount to the unloaded wheel centre.
  float SuspensionStiffness = 80000.0f;  ///< Spring rate, N/m.
  float DampingCompression = 4500.0f;    ///< Damper while the spring compresses, N·s/m.
  float DampingRelaxation = 6500.0f;     ///< Damper while it extends, N·s/m.
  /// Tyre friction coefficient: the most grip force per newton of load.
  float FrictionSlip = 1.2f;
  bool IsSteered = false;     ///< Turned by the steering input.
  bool IsDriven = false;      ///< Receives a share of the drive force.
  bool HasBrake = true;       ///< Receives a share of the foot brake.
  bool HasHandbrake = false;  ///< Receives the handbrake and loses grip under it.
};

struct VehicleSettings {
  float Mass = 2500.0f;            ///< Kilograms, written to the Rigidbody when the settings are applied.
  float MaxDriveForce = 12000.0f;  ///< Newtons at the road at full throttle, shared by the driven wheels.
  /// Watts at the road at full throttle: above MaxDrivePower / MaxDriveForce m/s the drive force falls
  /// as the speed rises, as an engine's does, so a heavy vehicle pulls away and then gathers speed
  /// slowly. 0: no such limit (the full force up to the speed limit).
  float MaxDrivePower = 0.0f;
  float ForwardSpeedLimit = 30.0f;  ///< m/s; no drive force at or above it, and a gentle brake beyond.
  float ReverseSpeedLimit = 8.0f;   ///< m/s (a positive number) when driving backwards.
  /// m/s below a limit over which the drive force fades out, so the limit is met without a jolt.
  float SpeedLimitFade = 1.5f;
  float MaxSteerAngle = 35.0f;        ///< Degrees of the steered wheels at full lock when slow.
  float HighSpeedSteerAngle = 14.0f;  ///< Degrees at full lock from HighSpeedSteerSpeed upward.
  float HighSpeedSteerSpeed = 30.0f;  ///< m/s.
  float SteerRate = 150.0f;           ///< Degrees per second the steered wheels turn towards the input.
  float BrakeForce = 24000.0f;        ///< Newtons at full foot brake, shared by the braked wheels.
  float HandbrakeForce = 6000.0f;     ///< Newtons at full handbrake, shared by the handbrake wheels.
  /// Fraction (0..1) of their grip the handbrake wheels keep at full handbrake: low lets the rear slide.
  float HandbrakeGrip = 0.8f;
  float RollingResistance = 300.0f;  ///< Newtons slowing the rolling vehicle when no drive force acts.
  /// Added to the centre of mass computed from the colliders (metres, object-local) when the settings
  /// are applied; a low centre keeps a tall body upright in turns. A centre of mass set on the Rigidbody
  /// afterwards wins.
  Vector3 CenterOfMassOffset{0.0f, -0.4f, 0.0f};
  /// 0..1: how much of the tyres' side force tips the body; 1 is physical, small values keep it upright.
  float RollInfluence = 0.15f;
  /// Newtons one suspension can push at most (Bullet's default of 6000 bottoms out a heavy chassis).
  float MaxSuspensionForce = 60000.0f;
  std::vector<WheelSettings> Wheels;
};

/// Four wheels at the corners: steered front, driven and handbraked rear. `halfTrack` and `halfBase`
/// are metres from the centre line; `mountHeight` is the suspension top above the object origin.
inline std::vector<WheelSettings> FourWheels(float halfTrack, float halfBase, float mountHeight,
                                             float radius = 0.4f) {
  std::vector<WheelSettings> wheels(4);
  const float xs[4] = {-halfTrack, halfTrack, -halfTrack, halfTrack};
  const float zs[4] = {halfBase, halfBase, -halfBase, -halfBase};
  for (int i = 0; i < 4; ++i) {
    wheels[i].Position = {xs[i], mountHeight, zs[i]};
    wheels[i].Radius = radius;
    const bool front = i < 2;
    wheels[i].IsSteered = front;
    wheels[i].IsDriven = !front;
    wheels[i].HasHandbrake = !front;
  }
  return wheels;
}

}  // namespace sv
