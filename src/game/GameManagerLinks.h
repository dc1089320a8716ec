#pragma once
// How the game flow and the button dispatch reach the vehicles, the camera, the jobs, the heart-rate
// monitor and the sounds. Those folders call the game manager themselves, so the world wires these when
// it builds them. A link left empty is skipped: its action does nothing (queries answer "no").

#include <functional>

#include "platform/math/Vector3.h"

namespace sv {

struct GameManagerLinks {
  /// CameraManager::NextCameraAngle.
  std::function<void()> NextCameraAngle;
  /// CameraManager::SetCameraMode(Menu).
  std::function<void()> SetMenuCameraMode;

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
