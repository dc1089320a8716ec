#pragma once
// The player vehicle's own behaviour, on the vehicle's root object: the driving input each frame,
// the wrap-around at the edge of the first map, the protected window of the tow joint and the joint
// break, the spawn pose and reset, the rear doors, the driver figure and the patient shown inside.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace sv {

class ConfigurableJoint;
class Rigidbody;
class VehicleAudio;
class VehicleController;
class VehicleDamage;
class VehicleTireEffects;
class WaterCollisionHandler;

class VehicleHandler : public Behaviour {
 public:
  /// Found on the same object on creation (each may be absent).
  Ref<Rigidbody> SelfRigidbody;
  Ref<VehicleController> SelfVehicleController;
  Ref<VehicleDamage> SelfVehicleDamage;
  Ref<WaterCollisionHandler> SelfWaterCollisionHandler;
  Ref<VehicleAudio> SelfVehicleAudio;
  Ref<VehicleTireEffects> SelfVehicleTireEffects;
  /// World pose at creation; ResetVehicle returns there.
  Vector3 SpawnPosition;
  Quaternion SpawnRotation;
  /// Metres: edge of the square wrap-around area of the first map; 0 or less disables wrapping.
  float MapSize = 4496.0f;
  /// The trailer this vehicle tows, may be empty.
  Ref<GameObject> LinkedTrailer;
  /// The tow joint, found on creation; replaced when the joint is rebuilt.
  Ref<ConfigurableJoint> SelfJoint;
  /// The rear-door animation's "Open" parameter.
  bool DoorOpen = false;
  /// The driver figure seen in the cab.
  Ref<GameObject> ambulanceDriver;
  /// Parent of the copy of the patient lying in the vehicle.
  Ref<Transform> stretcherPosition;
  /// Physics steps left in the protected window of the tow joint.
  /// The tow joint is in its protected window.
  bool IsTrailerUnbreakable = false;
  int FixedUpdatesUntilBreakable = 0;

  /// Stops the body, puts it back at the spawn pose and repairs the damage. Also runs on creation.
  void ResetVehicle();
  /// Restores the damage model's undented shape.
  void RepairVehicle();
  /// m/s along the vehicle's forward axis (negative reversing); 0 without a controller.
  float GetSpeed() const;
  /// The controller's configured forward speed limit (m/s); 0 without a controller.
  float GetMaxSpeed() const;
  void SetDoorState(bool state) { DoorOpen = state; }
  void ToggleDoorState() { DoorOpen = !DoorOpen; }
  void SetAmbulanceDriver(bool state);
  /// Builds the look of each injured person with `id` (VehicleManager::PatientLooks) lying at
  /// stretcherPosition.
  void ShowHumanById(int id);
  /// Destroys every child of stretcherPosition.
  void HideHumans();
  /// With a tow joint: protects it for `FixedUpdates` physics steps (break force infinite).
  void MarkUnbreakableTrailer(int FixedUpdates);
  /// Stops the body and keeps only its heading (pitch and roll 0).
  void FlipVehicle();
  /// The body's local roll (Z) / pitch (X) angle in (-180, 180]; 0 without a body.
  float GetRollDegrees() const;
  float GetPitchDegrees() const;
  /// Degrees into (-180, 180].
  static float GetFixedDegrees(float angle);
  /// Whether a tow joint is in place now (not broken, not being destroyed).
  bool HasTowJoint() const;

  /// From the physics engine when the tow joint breaks, and with 0 from VehicleManager::UnlinkTrailer.
  void OnJointBreak(float breakForce) override;
  void OnCollisionEnter(const Collision& collision) override;

 protected:
  void Awake() override;
  void Update() override;
  void FixedUpdate() override;

 private:
  void ApplyDrivingInput();
  void CheckWrapAround();
};

}  // namespace sv
