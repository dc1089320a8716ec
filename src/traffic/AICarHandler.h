#pragma once
// The behaviour on every traffic car. On the rails (the runtime moves the car) it keeps the engine sound,
// the damage and the impact handling. Knocked off, it is a physical car: an inert body that rolls, or a
// driver fleeing along a path on the road-only navigation mesh, steering round what its rays see and
// backing up when stuck. It shows damage as smoke, fire and an explosion, then a burnt body.
//
// The runtime calls Setup once, TrafficAIUpdate every frame while the car is at detail level 0 and
// TrafficAIFixedUpdate every physics step while it is off the road. The smoke, fire and explosion are
// child objects switched on with their emission values set here; the particle systems that draw them
// attach to those objects.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/vehicle/VehicleSettings.h"
#include "traffic/AICarInputs.h"
#include "traffic/AICarVehicleConfig.h"
#include "traffic/AICarVehicleData.h"
#include "traffic/TrafficLaneManagerData.h"

namespace sv {

class AudioSourceComponent;
struct Material;
class MeshRenderer;
class Rigidbody;
class TrafficLaneManagerRuntime;
class VehicleController;
struct Collision;

class AICarHandler : public Behaviour {
 public:
  // Set by Setup.
  Ref<Transform> selfTransform;
  Ref<Rigidbody> SelfRigidbody;
  float TimeSinceLastImpact = 0.0f;
  AICarVehicleData PathData;
  AICarVehicleConfig Config;
  AICarInputs Inputs;
  /// Last hit distance of each obstacle ray, -1 for none; totalRaycasts entries.
  std::vector<float> raycastHitDistance;
  int curRaycastId = 0;
  bool CacheIsWheelColliderActive = true;
  /// 1 intact, <= 0.75 smoking, <= 0 burning, <= -0.5 exploded.
  float VehicleHealth = 1.0f;
  bool IsDestroyed = false;
  Ref<AudioSourceComponent> BurningAudioSource;
  /// The damage effect objects, made on demand; null until then.
  Ref<GameObject> SmokeParticles;
  Ref<GameObject> FireParticles;
  Ref<GameObject> Explosion;
  /// What the smoke and fire emit (particles per second) and the smoke's start colour.
  float SmokeEmissionRate = 0.0f;
  Color SmokeStartColor = Color::white();
  float FireEmissionRate = 0.0f;
  Ref<MeshRenderer> VehicleBodyRenderer;
  /// The body's material as authored, saved by Setup.
  std::vector<std::shared_ptr<Material>> VehicleBodyMaterials;
  bool EngineAudioSet = false;
  bool EngineTransmissionSet = false;
  Ref<AudioSourceComponent> EngineAudioSource;
  Ref<AudioSourceComponent> EngineTransmission;
  float MinEnginePitch = 0.45f;
  float MaxEnginePitch = 1.2f;
  float MinEngineVolume = 0.4f;
  float MaxEngineVolume = 0.55f;
  float MinTransmissionPitch = 0.2f;
  float MaxTransmissionPitch = 1.1f;
  float MinTransmissionVolume = 0.1f;
  float MaxTransmissionVolume = 0.2f;
  /// Local placement of the smoke and fire.
  Ref<Transform> ParticleTransform;
  bool isANPRGenerated = false;
  bool isANPRActive = false;
  bool isPoliceVehicle = false;
  bool hasBeenSeenSpeeding = false;
  int speedingSpeed = 0;
  float DistanceToReachWaypoint = 40.0f;
  float visionAngle = 30.0f;
  int totalRaycasts = 3;
  float raycastMaxDistance = 25.0f;
  /// The physics wheels: made the first time the wheel colliders are switched on (a car on its rails
  /// never needs them), from WheelSettings.
  Ref<VehicleController> WheelController;
  VehicleSettings WheelSettings;

  /// Ties the car to `runtime`'s record `vehicleId`. Call once, after the pool made the record.
  void Setup(Rigidbody* NewRigidbody, TrafficLaneManagerRuntime* runtime, int vehicleId, bool isPolice);
  /// The car's record in the runtime's pool; null before Setup or once the runtime is gone.
  VehicleTrafficData* SelfVehicleData() const;

  void TrafficAIUpdate();
  void TrafficAIFixedUpdate();
  /// Engine pitch and volume for `SpeedPercent` (0..1, clamped).
  void UpdateEngineAudio(float SpeedPercent);
  /// Starts (or stops and disables) the engine sound; the transmission is left alone.
  void SetEngineAudioState(bool WantActive);
  /// Enables or disables both engine sources.
  void SetEngineAudio(bool WantActive);
  void SetWheelCollidersActive(bool WantActive);
  /// Intact again: materials, health, no effects.
  void ResetVehicle();
  /// `DamageAmount` in hundredths of the car's health.
  void DamageVehicle(float DamageAmount);
  void DetachVehicleFromRails(bool wasPlayer);
  /// Builds a new flee path from where the car is; false when the build stopped early.
  bool GenerateFleePath();

  /// The collision sound of an impact: the big sound from 20 up, and its volume scale.
  struct HitSound {
    bool Big = false;
    float Volume = 0.0f;
  };
  static HitSound HitSoundFor(float impact);

  void OnCollisionEnter(const Collision& collision) override;

 protected:
  void OnDestroy() override;

 private:
  void UpdateVehicleStatus();
  void OnVehicleDestroyed();
  void ZeroInputs();
  void UpdateAIInputs();
  void UpdateRaycasts();
  void UpdateVehicle();
  void AntiRoll();
  void UpdateFrontWheels();
  void UpdateRearWheels();
  Routine FleeRoutine();
  GameObject* MakeEffect(const std::string& name, bool placed);

  Ref<TrafficLaneManagerRuntime> runtime;
  int vehicleId = -1;
  float steerAngle = 0.0f;
  float antiRollTravel[4] = {0, 0, 0, 0};
};

}  // namespace sv
