#include "platform/vehicle/SteeringWheelVisual.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/vehicle/VehicleController.h"

namespace sv {

void SteeringWheelVisual::Awake() {
  restRotation = GetTransform().LocalRotation();
  if (!controller.Get()) controller = GetGameObject().GetComponentInParent<VehicleController>();
}

void SteeringWheelVisual::LateUpdate() {
  const VehicleController* c = controller.Get();
  if (!c) return;
  currentRotation = c->SteerPosition() * maxWheelRotation;
  // About a column pointing away from the driver, a right turn is a negative angle.
  GetTransform().SetLocalRotation(restRotation * Quaternion::AngleAxis(-currentRotation, rotationAxis));
}

}  // namespace sv
