#include "vehicles/DoorHinges.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "vehicles/VehicleHandler.h"

namespace sv {

void DoorHinges::Awake() {
  if (!Doors) Doors = GetGameObject().GetComponent<VehicleHandler>();
  Apply();
}

void DoorHinges::Update() {
  const VehicleHandler* doors = Doors.Get();
  const float target = doors && doors->DoorOpen ? OpenAngle : 0.0f;
  if (angle == target) return;
  angle = Mathf::MoveTowards(angle, target, Speed * Time::DeltaTime());
  Apply();
}

void DoorHinges::Apply() {
  // Each door reaches in from its outer corner, so turning the left one right about the up axis and
  // the right one left swings both free edges out behind the vehicle.
  if (Transform* left = LeftHinge.Get()) left->SetLocalRotation(Quaternion::Euler(0.0f, angle, 0.0f));
  if (Transform* right = RightHinge.Get()) right->SetLocalRotation(Quaternion::Euler(0.0f, -angle, 0.0f));
}

}  // namespace sv
