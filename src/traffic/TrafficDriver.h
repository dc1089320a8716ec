#pragma once
// One frame of the traffic runtime's cars: each car's detail level, its move along its lane, its
// blockage check, its speed, the end-of-lane step into the next lane, the AI of the near cars, and
// after all cars the recycling timer and one physics synchronisation. Made on the fly by the runtime.

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "traffic/LaneBlockage.h"
#include "traffic/TrafficLaneManagerData.h"

namespace sv {

class TrafficLaneManagerRuntime;

class TrafficDriver {
 public:
  explicit TrafficDriver(TrafficLaneManagerRuntime& runtime);

  /// Every car, in pool order, for a frame of `dt` seconds: MoveCars, then SyncPhysics.
  void Frame(float dt);
  /// The cars and the recycling timer (and, in debug builds, the occupancy check now and then).
  void MoveCars(float dt);
  /// Hands this frame's car poses to the physics at once, so queries before the next step see them.
  void SyncPhysics();
  /// The physics step of the cars off the road.
  void PhysicsStep();
  /// The end-of-lane step of car `vehicleId` (progress reached 1): on into a successor when every
  /// successor may be entered, else wait at the lane's end.
  void EndOfLane(int vehicleId, AIVehicleLaneData& entry, TrafficLaneData& lane);
  /// The speed limit `remaining` metres before a junction: the normal limit from the slow-down start
  /// distance, falling to the least speed 5 m before it.
  static float JunctionSpeedLimit(float remaining, const TrafficRuntimeSettings& settings);

 private:
  void UpdateCar(int vehicleId, float dt);
  void PrefetchLane(int vehicleId) const;
  void PrefetchEntry(int vehicleId) const;
  float SpeedLimit(int vehicleId, const AIVehicleLaneData& entry, float length) const;
  void Honk(VehicleTrafficData& car, AIVehicleLaneData& entry, float dt);
  /// The siren rule for one car: how far it pulls over, where to (`offset`), and its speed cap.
  float PullOver(int vehicleId, Vector3 lanePosition, Quaternion laneRotation, int mode, float dt, Vector3& offset);

  TrafficLaneManagerRuntime& rt;
  LaneBlockage rules;
  bool sirenActive = false;
  Vector3 sirenPosition;
  Vector3 sirenForward;
};

}  // namespace sv
