#pragma once

#include <vector>

#include "platform/core/Object.h"
#include "platform/math/Vector3.h"

namespace sv {

class Transform;

/// Physical tuning of a traffic car off the rails. The physics wheels are those of the car's wheeled
/// vehicle controller, by index.
struct AICarVehicleConfig {
  /// Visual wheels; entries 0 and 1 are the steered front wheels.
  std::vector<Ref<Transform>> WheelTransforms;
  /// Rest steering angles of the front wheels (local euler angles), captured by Setup.
  std::vector<Vector3> FrontWheelsInitalRotations;
  /// Controller wheel indices.
  std::vector<int> FrontWheels;
  std::vector<int> RearWheels;
  /// Added to the body's centre of mass, car-local metres.
  Vector3 CenterOfMass;
  float ForwardStiffness = 1.0f;
  float SidewaysStiffness = 1.0f;
  float RigidbodyDrag = 0.05f;
  float DamageTaken = 0.0f;  ///< Not read.
  float MaxSteer = 20.0f;    ///< Degrees.
  float MaxSpeed = 80.0f;    ///< Miles per hour.
  float SpeedPercentLimitSteer = 0.7f;
  float MaxSteerLimit = 0.9f;
  /// Current tyre slip divisor.
  float Slip = 1.0f;
  /// Current drag factor; recovers towards 1.
  float Drag = 1.0f;
  float ForceAmount = 5500.0f;
};

}  // namespace sv
