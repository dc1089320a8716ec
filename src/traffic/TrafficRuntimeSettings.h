#pragma once
// Tuning of the traffic runtime as plain data, loaded from content/traffic/traffic.json. Distances in
// metres, speeds in metres per second, times in seconds.

#include <cstdint>
#include <string>

#include "platform/math/Vector3.h"
#include "traffic/TrafficTypes.h"

namespace sv {

struct TrafficRuntimeSettings {
  ActionWhenHit trafficActionWhenHit = ActionWhenHit::NothingIgnoreCollisions;
  ActionWhenFar trafficActionWhenFar = ActionWhenFar::RecycleInactive;
  /// Spacing kept between cars; the stretch ahead tested for blockage.
  float distanceBetweenVehicles = 10.0f;
  float calcMode0Distance = 25.0f;
  /// Also the least distance from the player at which a car is spawned.
  float calcMode1Distance = 100.0f;
  float calcMode2Distance = 200.0f;
  float recycleDistance = 500.0f;
  float vehicleMaxSpeed = 20.0f;
  /// Speed limit at the end of a lane that leads into a junction.
  float vehicleMinSpeed = 3.0f;
  float vehicleAcceleration = 8.0f;  ///< m/s²
  float vehicleDeceleration = 10.0f;  ///< m/s²
  float intersectionSlowStartDistance = 30.0f;
  /// A road with this many cars on all its lanes is not spawned on.
  int maxVehiclesToSpawnOnSingleRoad = 5;
  /// Traffic car masses are scaled by this / 6000.
  float averagePlayerMass = 1000.0f;
  /// Cars knocked off the road still block their lane.
  bool stopForOffRoadCars = true;
  /// Place on-rails cars at the height of the road found by a ray.
  bool alwaysRaycastYPosition = false;
  /// Capacity reserved for every lane's occupancy list.
  int expectedMaxVehiclesInASingleLane = 10;
  /// The first this many spawn attempts use the police template.
  int forceSpawnCopNumber = 5;
  /// Spawn attempts at start-up: the pool size.
  int maxVehiclePoolSize = 50;
  float recycleIntervalSeconds = 10.0f;
  uint32_t roadLayer = 0;      ///< Layer mask of road surfaces (ground rays).
  uint32_t playerLayer = 0;    ///< Layer mask that identifies the player.
  uint32_t aiLayer = 0;        ///< Layer mask of traffic cars.
  uint32_t obstacleLayer = 0;  ///< Layer mask seen by the obstacle rays of off-road cars.
  int sparkPoolSize = 5;
  Vector3 despawnVehiclePosition{0.0f, -10000.0f, 0.0f};
  /// Half-width of the blockage band.
  float laneWidth = 2.0f;
  // The flee path of a knocked-off car.
  float moveIncrement = 10.0f;
  float moveToOtherSideOfRoadIncrement = 5.0f;
  int otherEdgeCheckAttempts = 10;
  float minAllowedDistanceForOtherEdge = 3.0f;
  float distanceToCheckForAttachedRoads = 25.0f;
  float midPointAlignment = 0.35f;
  int initialPosAngleChecks = 5;
  int pointsToGenerate = 500;
  bool logWhenPathGenerationFails = false;
  LineDebugType editorLineDebugMode = LineDebugType::None;

  // Beyond the basic rules, off unless the game's content switches them on.
  /// Cars ahead of the player's vehicle with its siren on slow down and pull over to the kerb.
  bool yieldToSirens = false;
  /// How far ahead of the siren cars pull over.
  float sirenYieldDistance = 60.0f;
  /// How far to either side of the siren's line a car still counts as ahead.
  float sirenYieldLateral = 6.0f;
  /// Speed a pulled-over car creeps at.
  float sirenYieldSpeed = 4.0f;
  /// How far towards the kerb a car moves, metres, and how fast (fractions per second).
  float sirenYieldKerbOffset = 1.3f;
  float sirenYieldRate = 1.0f;
  /// The kerb is on the left (traffic keeps left).
  bool kerbOnLeft = false;
  /// Spawning and recycling never put a car where the player's camera sees it.
  bool hideSpawnsFromCamera = false;
  /// Beyond this distance the camera does not count as seeing a car.
  float cameraVisibleDistance = 450.0f;
  /// Degrees added round the camera's view before a spot counts as unseen.
  float cameraViewMargin = 10.0f;
  /// Cars are recycled only onto streets with an end this near the player (0: anywhere beyond the
  /// near zone). On a town kilometres across, fifty cars spread over every street would
  /// leave the player's few streets empty.
  float spawnWithinDistance = 0.0f;
};

}  // namespace sv
