#pragma once
// Swings a vehicle's rear doors open and shut as its behaviour's DoorOpen says: the two hinges of the
// model turn outwards about the vertical to open, at a door's pace.

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace sv {

class Transform;
class VehicleHandler;

class RearDoorSwing : public Behaviour {
 public:
  /// Degrees the doors stand open, and how fast they swing (degrees per second).
  static constexpr float OpenDegrees = 100.0f;
  static constexpr float SwingSpeed = 220.0f;

  /// The vehicle whose DoorOpen is followed, and the hinges (scene; any may be empty). The left door
  /// turns positive about y to open, the right door negative.
  Ref<VehicleHandler> Vehicle;
  Ref<Transform> LeftHinge;
  Ref<Transform> RightHinge;

  /// How far open the doors are now, 0 (shut) .. 1 (open).
  float Openness() const { return angle / OpenDegrees; }

 protected:
  void Update() override;

 private:
  float angle = 0.0f;
};

}  // namespace sv
