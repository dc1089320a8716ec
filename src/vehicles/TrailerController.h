#pragma once
// The trailer's controller, on the trailer's root object. It keeps the trailer's own body values and
// the towing vehicle's power so both can be put back after a tear, turns the trailer into an inert
// obstacle when the tow joint tears or is unlinked, puts it back behind the vehicle on repair, fills
// the bed with one of its cargo layouts, and moves the hydraulic loader.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/math/Vector3.h"
#include "vehicles/ItemSpawnerGroups.h"
#include "vehicles/TrailerTuning.h"
#include "vehicles/TrailerWheel.h"

namespace sv {

class AudioSourceComponent;
class Rigidbody;
class Transform;
class VehicleController;

class TrailerController : public Behaviour {
 public:
  /// The trailer's wheels (scene); checked when the trailer is enabled.
  std::vector<TrailerWheel> wheels;
  /// One record per wheel, built when the trailer is enabled.
  std::vector<TrailerWheel> wheelData;
  /// The loader should rise (true) or come down (false).
  bool WantSpecialOpen = false;
  /// Loader position, 0 (down) .. 1 (up).
  float SpecialProgress = 0.0f;
  /// The trailer body, found on creation.
  Ref<Rigidbody> SelfRigidbody;
  /// The moving loader parts (one or two).
  std::vector<Ref<Transform>> SpecialParts;
  /// Alternative cargo layouts; one is picked at random per respawn.
  std::vector<sv::ItemSpawnerGroups> ItemSpawnerGroups;
  /// The trailer body's mass (kg), drag and angular drag at creation.
  float OriginalMass = 0.0f;
  float OriginalDrag = 0.0f;
  float OriginalAngularDrag = 0.0f;
  /// The loader sound is playing.
  bool IsHydraulicPlaying = false;
  /// Loader motion, tearing off and repair sounds (scene; each may be empty).
  Ref<AudioSourceComponent> HydraulicSound;
  Ref<AudioSourceComponent> TrailerSnapSound;
  Ref<AudioSourceComponent> TrailerRepairSound;
  /// The tow rope between the vehicle and the trailer: shown while attached, gone when torn (may be
  /// empty).
  Ref<GameObject> TowRope;
  /// The trailer's point that hangs on the vehicle (its drawbar eye): when set, the tow joint pivots
  /// there rather than at the vehicle's table anchor. May be empty.
  Ref<Transform> HitchPoint;
  /// Its local position becomes the body's centre of mass, may be empty.
  Ref<Transform> CustomCenterOfMass;
  /// The towing vehicle's controller, and its drive force (N) and speed limit (m/s) at creation.
  Ref<VehicleController> ConnectedVehicleController;
  float InitialVehicleForce = 0.0f;
  float InitialVehicleMaxSpeed = 0.0f;
  /// This trailer's hitch, what its vehicle keeps after a tear, and its loader (from the roster).
  TrailerTuning Tuning;
  /// Set on enable, cleared at the next physics step.
  bool HasJustSpawned = false;
  /// Trailer body velocities at the last physics step while attached (m/s, rad/s).
  Vector3 LastVelocity;
  Vector3 LastAngularVelocity;

  bool IsTrailerBroken() const { return isTrailerBroken; }

  /// The tow joint tore (or was unlinked, `breakForce` 0): the trailer becomes a traffic-layer
  /// obstacle, the repair button shows, and the towing vehicle loses power and top speed.
  void OnTrailerBreak(float breakForce);
  /// Repaired: back on the player's layer with its own body values and the vehicle's full power,
  /// placed behind the towing vehicle. Plays the repair sound when the player asked for it.
  void ResetTrailer(bool PlayerCalled);
  /// Replaces the cargo by one random layout, moving with the trailer.
  void SpawnTrailerItems();
  void CleanupTrailerItems();
  /// Reverses the loader and shows the matching loader button.
  void ToggleSpecialAction();
  /// Puts the recorded velocities back on the body.
  void RestoreLastVelocities();
  /// Authoring aid: each layout's spawners become every spawner beside its first one.
  void AutoCompleteItemSpawners();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;
  void Update() override;

 private:
  void CaptureTowingController();
  bool BuildWheels();
  void PlaceBehindTowingVehicle();
  void UpdateLoaderParts();

  bool isTrailerBroken = false;
  bool towingCaptured = false;
};

}  // namespace sv
