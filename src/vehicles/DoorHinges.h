#pragma once
// Turns a vehicle's rear doors on their hinges to follow the behaviour's door state (its "Open"
// parameter): they swing out behind the vehicle at a steady rate and close the same way.

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace sv {

class Transform;
class VehicleHandler;

class DoorHinges : public Behaviour {
 public:
  /// The door behaviour whose DoorOpen is followed; found on this object at creation when not set.
  Ref<VehicleHandler> Doors;
  /// Hinges at the back corners, turned about their up axis; either may be empty.
  Ref<Transform> LeftHinge;
  Ref<Transform> RightHinge;
  /// Degrees a door turns from closed to open, and how fast it moves (degrees per second of game time).
  float OpenAngle = 100.0f;
  float Speed = 200.0f;

  /// Degrees the doors stand open now, 0 (closed) .. OpenAngle.
  float Angle() const { return angle; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  void Apply();

  float angle = 0.0f;
};

}  // namespace sv
