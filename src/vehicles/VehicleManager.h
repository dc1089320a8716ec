#pragma once
// The registry of the player's vehicles and the one place that knows which is active: switching and
// placing vehicles, the speedometer and odometer, distance and time played (kept as plain numbers in
// the preferences store), unlocking vehicles as progress reaches their thresholds, the siren of the
// active vehicle, the short forced brake, and the tow joint of vehicles with a trailer.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "vehicles/VehicleData.h"
#include "vehicles/VehicleManagerLinks.h"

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

  void SetLinks(VehicleManagerLinks value) { links = std::move(value); }
  const VehicleManagerLinks& Links() const { return links; }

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
  /// Jobs completed, as the mission controller counts them.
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
  /// The respawn: leaves and re-enters the level and restarts the jobs.
  void FlipVehicle();
  void RepairVehicle();
  /// Shows the complaint bubble, at most once per 20 s after the last one went.
  void PlayerCollisionRegistered();
  void RestoreLastPlayerVelocities();
  /// Writes the distance keys and flushes the store; nothing while no distance was driven.
  void SaveDriveDistance();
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
  void WriteDriveTime();
  Routine BrakeRoutine();

  VehicleManagerLinks links;
  VehicleData emptyVehicle;
  int totalJobsCompleted = 0;  // used while no mission controller is linked
};

}  // namespace sv
