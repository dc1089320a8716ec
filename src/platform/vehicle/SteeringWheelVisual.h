#pragma once
// Turns a steering-wheel model with the vehicle's steering: put it on the wheel's object (anywhere
// below the vehicle). Its local rotation when it wakes is the straight-ahead pose.

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace sv {

class VehicleController;

class SteeringWheelVisual final : public Behaviour {
 public:
  /// Degrees the wheel turns at full lock either way (default 450, a lorry's one and a quarter turns).
  float MaxWheelRotation() const { return maxWheelRotation; }
  void SetMaxWheelRotation(float degrees) { maxWheelRotation = degrees; }
  /// Local axis of the steering column, pointing from the driver into the dashboard (default forward).
  Vector3 RotationAxis() const { return rotationAxis; }
  void SetRotationAxis(Vector3 local) { rotationAxis = local; }
  /// The controller followed; found in the object's parents when not set.
  void SetController(VehicleController* value) { controller = value; }
  VehicleController* Controller() const { return controller.Get(); }
  /// Degrees the wheel is turned now, positive for a right turn (the top of the rim moves right).
  float CurrentRotation() const { return currentRotation; }

 protected:
  void Awake() override;
  void LateUpdate() override;

 private:
  Ref<VehicleController> controller;
  float maxWheelRotation = 450.0f;
  Vector3 rotationAxis = Vector3::forward();
  Quaternion restRotation;
  float currentRotation = 0.0f;
};

}  // namespace sv
