#pragma once
// How the game flow and the button dispatch reach the vehicles, the camera, the jobs, the heart-rate
// monitor and the sounds. Those folders call the game manager themselves, so the world wires these when
// it builds them. A link left empty is skipped: its action does nothing (queries answer "no").

#include <functional>
#include <string>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace sv {

class Transform;

struct GameManagerLinks {
  /// CameraManager::NextCameraAngle.
  std::function<void()> NextCameraAngle;
  /// CameraManager::SetCameraMode(Menu).
  std::function<void()> SetMenuCameraMode;
  /// CameraManager::SetCameraMode(IngameDriving) for true, IngameWalking for false.
  std::function<void(bool driving)> SetIngameCameraMode;
  /// CameraManager::SetCameraAngle(CameraAngle, IsUserSet false): the stored angle again, no toast.
  std::function<void()> ReapplyCameraAngle;
  /// CameraManager::SetInitialCamera: straight behind a freshly spawned vehicle (its chase anchor).
  std::function<void(Transform* vehicleAnchor)> SetInitialCamera;
  /// CameraManager::SeamlessTeleport: the world moved under the camera by this many metres.
  std::function<void(Vector3 movement)> CameraSeamlessTeleport;

  /// VehicleManager::HideAllVehicles.
  std::function<void()> HideAllVehicles;
  /// VehicleManager::SpawnVehicle for the active vehicle at a world pose, with its trailer hitched.
  std::function<void(Vector3 position, Quaternion rotation)> SpawnActiveVehicle;
  /// VehicleManager::SaveDriveDistance.
  std::function<void()> SaveDriveDistance;
  /// VehicleManager::CleanupLevelVehicles: every vehicle stopped, reset, unhitched and hidden.
  std::function<void()> CleanupLevelVehicles;
  /// VehicleManager::ApplyVehicleMode: bodies held still while walking, the driver figure shown.
  std::function<void(bool driving)> ApplyVehicleMode;
  /// VehicleManager::BrakeCar / CancelBrakeCar (the parking brake of getting out and in).
  std::function<void()> BrakeCar;
  std::function<void()> CancelBrakeCar;
  /// VehicleManager::MuteSirens.
  std::function<void(bool mute)> MuteSirens;
  /// VehicleManager::SeamlessTeleportVehicle: moves the active vehicle and trailer, returns the offset
  /// used (corrected onto the ground below).
  std::function<Vector3(Vector3 movement)> SeamlessTeleportVehicle;
  /// The active vehicle's container, chase anchor (Camera3rdPersonTransform) and exit point; null
  /// when there is none.
  std::function<Transform*()> ActiveVehicleTransform;
  std::function<Transform*()> ActiveVehicleCameraAnchor;
  std::function<Transform*()> ActiveVehicleExitTransform;
  /// VehicleManager::GetSpeed (mph, signed) and SirenTypeName of the active vehicle's siren type.
  std::function<float()> ActiveVehicleSpeed;
  std::function<std::string()> ActiveSirenTypeName;

  /// VehicleManager::HasActiveVehicleGotSiren / IsActiveVehicleSirenOn.
  std::function<bool()> HasActiveVehicleGotSiren;
  std::function<bool()> IsActiveVehicleSirenOn;
  /// VehicleManager::ChangeSirenType with a SirenTypes value (None 0, Stinger 1, Wail 2, Yelp 3).
  std::function<void(int sirenType)> ChangeSirenType;
  /// VehicleManager::CanUseVehicle(id), OnVehicleChanged(id, true) and LoadSavedVehicleSelection.
  std::function<bool(int vehicleId)> CanUseVehicle;
  std::function<void(int vehicleId)> SelectVehicle;
  std::function<void()> LoadSavedVehicleSelection;
  /// VehicleManager::FlipVehicle then RepairVehicle.
  std::function<void()> FlipVehicle;
  std::function<void()> RepairVehicle;
  /// VehicleHandler::ToggleDoorState on the active vehicle.
  std::function<void()> ToggleDoors;

  /// MissionController::StartMissionController, AcceptMission, OnMissionDecline, SwapMission, InMission.
  std::function<void()> StartMissionController;
  std::function<void()> AcceptMission;
  std::function<void()> DeclineMission;
  std::function<void()> SwapMission;
  std::function<bool()> InMission;

  /// The heart-rate monitor refreshes its sound and icon from the settings record.
  std::function<void()> RefreshHeartrateMonitor;

  /// SoundManager::PlaySound(AudioFeedback, position, pitch 1, volume 1, not looped).
  std::function<void(Vector3 position)> PlayAudioFeedback;
  /// Where button sounds are played: the player's camera.
  std::function<Vector3()> PlayerCameraPosition;
};

}  // namespace sv
