#pragma once
// The registry of the player's vehicles and the one place that knows which is active: switching and
// placing vehicles, the speedometer and odometer, distance and time played (kept as plain numbers in
// the preferences store), unlocking vehicles as progress reaches their thresholds, the siren of the
// active vehicle, the short forced brake, and the tow joint of vehicles with a trailer. What happens to
// the vehicles is told upward through the events below; the game flow and the camera subscribe.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "props/ObjectTemplate.h"
#include "vehicles/VehicleData.h"

namespace sv {

class UILabel;
class UISprite;
class UIWidget;

class VehicleManager : public Behaviour {
 public:
  using SirenTypes = sv::SirenTypes;

  /// The first manager created; a later one leaves it in place. Cleared when that one is destroyed.
  static VehicleManager* Instance;

  /// Preference keys of the plain numbers kept here.
  static constexpr std::string_view DriveDistanceKey = "DriveDistance";
  static constexpr std::string_view DriveTimeKey = "DriveTime";
  /// "DriveDistance_" followed by the vehicle identifier in decimal.
  static std::string VehicleDistanceKey(int id);
  static constexpr const char* UnlockToastPrefix = "New ambulance unlocked!\n";
  static constexpr const char* InvalidVehicleWarning =
      "Selected player vehicle does not exist in the PlayerVehicles list!";
  /// Metres per second to miles per hour.
  static constexpr float MphPerMetresPerSecond = 2.23694f;

  /// All player vehicles; index = vehicle identifier (scene).
  std::vector<VehicleData> Vehicles;
  int32_t ActiveVehicleId = 0;
  /// Miles with all vehicles, all runs (kept).
  float TotalDriveDistance = 0.0f;
  /// Seconds with the in-game screen in front, all runs (kept).
  float TotalDriveTime = 0.0f;
  /// Miles since the program started.
  float TotalDriveDistanceSession = 0.0f;
  Ref<UILabel> IngameSpeedometerLabel;
  Ref<UILabel> IngameTotalDriveDistanceLabel;
  /// Speed bar; its right anchor shows the fill.
  Ref<UIWidget> IngameSpeedometerInnerBar;
  /// Siren button; its opacity shows the siren state.
  Ref<UIWidget> SirenWidget;
  Ref<UISprite> SpecialActionButton;
  Ref<GameObject> RepairTrailerButton;
  Ref<GameObject> UnlinkTrailerButton;
  /// The driver's complaint bubble.
  Ref<GameObject> AngryComment;
  /// The trailer buttons' panel: shown exactly while the spawned vehicle tows a trailer.
  Ref<GameObject> TrailerControls;
  /// How an injured person looks lying in a vehicle, by the person's injuredPersonIndex (scene).
  struct PatientLook {
    int InjuredPersonIndex = 0;
    ObjectTemplate Look;
  };
  std::vector<PatientLook> PatientLooks;
  /// Seconds of the running forced brake.
  float brakeSeconds = 0.0f;
  /// The active body's velocities at the last physics step in game (m/s, rad/s).
  Vector3 LastVelocity;
  Vector3 LastAngularVelocity;
  /// Sum of the per-frame speeds (mph) since the last flush.
  float DriveDistanceSinceLastFlush = 0.0f;
  int32_t FramesSinceLastFlush = 0;
  float TimeSinceAngryOnScreen = -10.0f;
  float AngryOnScreenTime = 0.0f;
  bool IsAngryOnScreen = false;

  // What happened to the vehicles, raised on the main thread for the game flow and the camera.
  /// The active vehicle was wrecked (it sank): the flow switches to driving and respawns it.
  Event<> CarDestroyed;
  /// FlipVehicle was asked for the active vehicle: the flow leaves and re-enters the level.
  Event<> RespawnRequested;
  /// The active vehicle crossed the edge of the first map; the offset (metres) takes it across the
  /// seam to the opposite edge. The flow answers with its wrap-around teleport.
  Event<Vector3> LeftPlayArea;
  /// SpawnVehicle placed and showed this vehicle (the camera follows its body).
  Event<VehicleData&> VehicleSpawned;
  /// A vehicle's threshold was reached during play (not at start-up); its identifier.
  Event<int> VehicleUnlocked;
  /// The active vehicle's trailer broke off; true the first time in this run.
  Event<bool> TrailerTorn;
  /// The active vehicle touched a pedestrian.
  Event<> PedestrianHit;
  /// The active vehicle crashed into traffic, an obstacle or a building with a patient aboard; once
  /// per contact, so a scrape along a wall is one crash.
  Event<> CrashedWithPatient;
  /// Every frame in game: some tyre of the active vehicle skids, with the chase anchor's forward axis
  /// (world) / no tyre skids.
  Event<Vector3> TyresSkidded;
  Event<> TyresGripped;

  /// The record at ActiveVehicleId (an empty record when there is none).
  VehicleData& GetActiveVehicle();
  /// The active vehicle's signed speed in mph; 0 without a CarScript.
  float GetSpeed() const;
  /// Switches the active vehicle; with `ChangePos` the new one takes the old one's place.
  void OnVehicleChanged(int NewVehicleId, bool ChangePos);
  /// OnVehicleChanged with the progress record's LastSelectedVehicleID, in place.
  void LoadSavedVehicleSelection();
  /// Places and activates `vehicle` (null: the active one) and its trailer at a world pose.
  void SpawnVehicle(VehicleData* vehicle, Vector3 position, Quaternion rotation);
  /// The level start: the active vehicle spawned at a world pose with its trailer hitched behind it
  /// and loaded with cargo.
  void SpawnActiveVehicle(Vector3 position, Quaternion rotation);
  void HideAllVehicles();

  bool CanUseVehicle(int id) const;
  bool HasEnoughMiles(int id) const;
  bool HasEnoughJobs(int id) const;
  bool HasEnoughHours(int id) const;
  /// Miles still to drive (negative once enough).
  float MilesNeededVehicle(int id) const;
  int JobsNeededVehicle(int id) const;
  /// Seconds still to play (the threshold is in hours, the answer in seconds).
  float HoursNeededVehicle(int id) const;
  /// Jobs completed, as the mission controller counts them (read from the progress record at start).
  int TotalJobsCompleted() const;
  void SetTotalJobsCompleted(int value);

  /// Holds the active vehicle's brakes for about one second (a per-frame routine).
  void BrakeCar();
  /// Ends a running forced brake at its next frame.
  void CancelBrakeCar() { brakeSeconds = 999.0f; }
  void ChangeSirenType(SirenTypes type);
  /// None → Stinger → Wail → Yelp → None.
  void NextSiren();
  bool IsActiveVehicleSirenOn() const;
  /// The active vehicle's audio has a stinger source.
  bool HasActiveVehicleGotSiren() const;
  /// Pauses (true) or resumes (false) the active vehicle's siren sources.
  void MuteSirens(bool mute);
  /// The respawn of a vehicle with a behaviour: raises RespawnRequested (the flow leaves and re-enters
  /// the level and restarts the jobs).
  void FlipVehicle();
  void RepairVehicle();
  /// Shows the complaint bubble, at most once per 20 s after the last one went.
  void PlayerCollisionRegistered();
  void RestoreLastPlayerVelocities();
  /// Writes the distance keys and flushes the store; nothing while no distance was driven.
  void SaveDriveDistance();
  /// Writes the "DriveTime" key (reaches the disk with the store's next flush).
  void WriteDriveTime();
  void UpdateSpeedLabel(std::string_view text);
  void UpdateDriveDistanceLabel(std::string_view text);
  /// Bar fill = clamp(speed ÷ maximum, 0, 1) (0 for a maximum of 0 or less).
  void UpdateSpeedBar(float speed, float maximum);

  // What the game manager does to the vehicles when it leaves a level, switches between driving and
  // walking, and wraps the vehicle around the map.
  /// Per vehicle: trailer stopped and hidden, body stopped with drag 0, reset, joint removed, hidden.
  void CleanupLevelVehicles();
  /// Per vehicle: rotation frozen and every axis constrained while walking, free while driving; the
  /// active vehicle's driver figure shown exactly when driving.
  void ApplyVehicleMode(bool WantVehicleMode);
  /// Moves the active vehicle and its trailer by `MovementAmount` keeping their motion, dropped onto
  /// the ground below; returns the offset used (what the camera should move by).
  Vector3 SeamlessTeleportVehicle(Vector3 MovementAmount);

  // Trailer operations; a null vehicle means the active one. Vehicles without a trailer are left alone.
  /// Adds the tow joint (protected for five physics steps); skipped while one is in place unless
  /// `ForceAddJoint`. Never leaves two tow joints on a vehicle.
  void RebuildJoint(VehicleData* vehicle, bool ForceAddJoint);
  void DestroyJoint(VehicleData* vehicle);
  void ResetTrailer(bool PlayerCalled, VehicleData* vehicle);
  /// The unlink button: the active vehicle's joint-break notification with force 0.
  void UnlinkTrailer();
  void RemoveTrailerItems(VehicleData* vehicle);
  void RespawnTrailerItems(VehicleData* vehicle);
  void ToggleSpecialAction();
  void SetTrailerRepairButton(bool Active);
  void SetSpecialActionButtonSprite(std::string_view spriteName);
  void RestoreLastPlayerTrailerVelocities();

  void OnApplicationQuit() override;
  void OnApplicationPause(bool paused) override;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnDestroy() override;

 private:
  const VehicleData* Find(int id) const;
  bool IsIngame() const;
  void Flush(float dt);
  Routine BrakeRoutine();

  VehicleData emptyVehicle;
  int totalJobsCompleted = 0;
};

}  // namespace sv
