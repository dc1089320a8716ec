/*
 * Moves one angle towards open or shut each frame and mirrors it onto both hinges; without a
 * vehicle the doors close.
 */
#include "world/RearDoorSwing.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "vehicles/VehicleHandler.h"

namespace sv {

void RearDoorSwing::Update() {
  const VehicleHandler* vehicle = Vehicle.Get();
  const float target = vehicle && vehicle->DoorOpen ? OpenDegrees : 0.0f;
  // A full swing takes 100 / 220, about 0.45 seconds.
  angle = Mathf::MoveTowards(angle, target, SwingSpeed * Time::DeltaTime());
  if (Transform* left = LeftHinge.Get()) left->SetLocalEulerAngles({0.0f, angle, 0.0f});
  if (Transform* right = RightHinge.Get()) right->SetLocalEulerAngles({0.0f, -angle, 0.0f});
}

}  // namespace sv
