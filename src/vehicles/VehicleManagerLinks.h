#pragma once
// How the vehicle manager reaches the camera, the traffic and the missions. Those folders call the
// vehicle manager themselves, so the world wires these when it builds the managers. A link left empty
// is skipped (the job count then lives on the manager itself).

#include <functional>
#include <vector>

#include "platform/math/Vector3.h"

namespace sv {

class GameObject;
class Rigidbody;
class Transform;

struct VehicleManagerLinks {
  /// MissionController::TotalJobsCompleted, read and written.
  std::function<int()> GetTotalJobsCompleted;
  std::function<void(int)> SetTotalJobsCompleted;
  /// MissionController::SwapMission and StartMissionController (the respawn restarts the jobs).
  std::function<void()> SwapMission;
  std::function<void()> StartMissionController;
  /// CameraManager::EnableOverrideVelocity(forward, true) / DisableOverrideVelocity(true).
  std::function<void(Vector3 forward)> EnableOverrideVelocity;
  std::function<void()> DisableOverrideVelocity;
  /// CameraManager::ActiveFollowTarget = body.
  std::function<void(Rigidbody* body)> SetCameraFollowTarget;
  /// TrafficLaneManagerRuntime::AddMonitoredTransform.
  std::function<void(Transform* transform)> AddMonitoredTransform;
  /// The mission controller's injured people whose injuredPersonIndex equals `id`.
  std::function<std::vector<GameObject*>(int id)> FindInjuredPeople;
  /// Makes a copy of `original` as a child of `parent`, keeping its local placement.
  std::function<GameObject*(GameObject& original, Transform& parent)> CopyObject;
  /// Overrides of the game manager's CarDestroyed and SeamlessTeleport; empty: GameManager's own.
  std::function<void()> CarDestroyed;
  std::function<void(Vector3 offset)> SeamlessTeleport;
};

}  // namespace sv
