#pragma once
// The records of the lane network, the lane occupancy lists and the pooled cars. The class only groups
// them. The network (maps, roads, lanes, links) is fixed once loaded; the runtime changes only the
// occupancy lists, the road-closed flags and the curve caches.
//
// Invariants the loader checks: roadData[i].roadId == i; lanes[j].laneId == j and lanes[j].roadId is the
// owning road; every count equals its array's length; every link names an existing lane of the same map.
// Invariants the runtime keeps: a car is in exactly one lane's occupancy list, and for car k the lane
// roadData[activeRoadId].lanes[activeLaneId] holds at activeIdInLane an entry whose vehicleId is k.

#include <cstdint>
#include <vector>

#include "platform/core/Object.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "traffic/LaneBezierHandler.h"
#include "traffic/TrafficTypes.h"

namespace sv {

class AICarHandler;
class AudioSourceComponent;
class GameObject;
class Rigidbody;
class Transform;

class TrafficLaneManagerData {
 public:
  /// A lane address. In an overlap list only laneId counts: the lane is in the road carrying the list.
  struct JointLaneData {
    int32_t roadId = 0;
    int32_t laneId = 0;
    friend bool operator==(const JointLaneData&, const JointLaneData&) = default;
  };

  /// One car's entry in a lane's occupancy list.
  struct AIVehicleLaneData {
    AIVehicleLaneData(int32_t vehicleId, float vehicleProgress, float vehicleSpeed, int32_t calculationMode)
        : vehicleId(vehicleId),
          vehicleProgress(vehicleProgress),
          vehicleSpeed(vehicleSpeed),
          calculationMode(calculationMode) {}
    int32_t vehicleId;
    float vehicleProgress;  ///< Curve parameter on the lane, 0..1.
    float vehicleSpeed;     ///< m/s along the lane.
    /// Detail level 0..4 by distance to the monitored positions; 5 only between a car's creation and its
    /// first mode decision.
    int32_t calculationMode;
    float timeUntilHornCanBeUsedAgain = 0.0f;  ///< Seconds.
    /// The road of the lane's first successor is a junction; set on joining.
    bool cachedIsJointLaneIntersection = false;
    BlockageType lastBlockageReason = BlockageType::None;
  };

  /// One directed lane. The fields a passing car reads come first.
  struct TrafficLaneData {
    int32_t roadId = 0;
    int32_t laneId = 0;
    /// Always the length of activeAiVehicles.
    int32_t totalActiveAiVehicles = 0;
    /// The cars on the lane, in the order they joined (spawned and recycled cars by their place).
    std::vector<AIVehicleLaneData> activeAiVehicles;
    int32_t jointLaneCount = 0;
    /// Successors, starting where this lane ends.
    std::vector<JointLaneData> jointLanes;
    /// The lane's curve (held here rather than on a scene object).
    LaneBezierHandler bezier;
    /// Junction lane that is entered only while no lane of its junction is in use.
    bool waitForClearIntersection = false;
    /// Junction lane whose occupants never make others wait.
    bool dontWaitForThisLane = false;
    int32_t startOverlappingLaneCount = 0;
    /// Lanes of the same junction that cross this one near its start.
    std::vector<JointLaneData> startOverlappingLanes;
    int32_t endOverlappingLaneCount = 0;
    /// Lanes of the same junction that cross this one near its end.
    std::vector<JointLaneData> endOverlappingLanes;
  };

  /// A road, or the set of turning paths through one junction.
  struct TrafficRoadData {
    int32_t roadId = 0;
    /// -1 for an ordinary road; 0 or more for a junction, whose lanes are its paths.
    int32_t intersectionId = -1;
    /// Never entered and never spawned on; cleared on every map switch.
    bool roadClosed = false;
    int32_t laneCount = 0;
    std::vector<TrafficLaneData> lanes;
  };

  /// One map's network; the index in the runtime's trafficData is the map id.
  struct MapTrafficData {
    int32_t roadCount = 0;
    std::vector<TrafficRoadData> roadData;
  };

  /// One pooled traffic car (the same record describes a car template, of which only vehicleObj counts).
  struct VehicleTrafficData {
    VehicleTrafficData() = default;
    /// A pooled car: wheels copied (none without a list), on the road, one car in five with an overspeed
    /// factor in 1..1.5, a driver type in 0..15. Draws three random numbers.
    VehicleTrafficData(GameObject* object, const std::vector<Transform*>* wheelList, AudioSourceComponent* horn,
                       Rigidbody* body, AICarHandler* behaviour);

    // The fields every frame reads come first, so a car's frame touches as little memory as it can.
    /// Driven on rails; false once knocked off.
    bool isOnRoad = true;
    /// Far away: may be moved to a new spawn place.
    bool canBeRecycled = false;
    BlockageType activeBlockage = BlockageType::None;
    int32_t activeRoadId = 0;
    int32_t activeLaneId = 0;
    int32_t activeIdInLane = 0;
    /// Lane position the car was last placed at, metres.
    Vector3 wantedPosition;
    /// Rotation the car is steered to while on rails.
    Quaternion wantedRotation;
    /// The car's lane speed in m/s (not a percentage, despite the name).
    float speedPercent = 0.0f;
    /// Factor on the speed limit: 1, or 1..1.5 for one car in five.
    float overspeedMultiplier = 1.0f;
    /// Personality 0..15; 3 and 13 drive up to 15 m/s faster on ordinary roads.
    int32_t driverType = 0;
    Ref<GameObject> vehicleObj;
    Ref<Rigidbody> vehicleRigidbody;
    std::vector<Ref<Transform>> wheels;
    Ref<AudioSourceComponent> hornAudio;
    Ref<AICarHandler> carHandler;
  };

  /// One pooled collision spark effect. Its particle system is attached with the effects.
  struct SparkData {
    SparkData() = default;
    explicit SparkData(GameObject* object);
    Ref<GameObject> obj;
  };
};

using JointLaneData = TrafficLaneManagerData::JointLaneData;
using AIVehicleLaneData = TrafficLaneManagerData::AIVehicleLaneData;
using TrafficLaneData = TrafficLaneManagerData::TrafficLaneData;
using TrafficRoadData = TrafficLaneManagerData::TrafficRoadData;
using MapTrafficData = TrafficLaneManagerData::MapTrafficData;
using VehicleTrafficData = TrafficLaneManagerData::VehicleTrafficData;
using SparkData = TrafficLaneManagerData::SparkData;

}  // namespace sv
