/*
 * Fills the car pool and finds places on the lanes for its cars, at start-up, when far cars are
 * recycled and when the active map changes. Each path picks a road, a random lane and a random
 * progress along it, enters the car in that lane's occupancy list as far (mode 4), and lets the
 * runtime decide its real mode from the new position. Recycling and map changes take the car out
 * of its old lane first. Occupancy lists, per-mode counts and the per-car arrays belong to the
 * runtime and have to be changed together.
 */
#include "traffic/TrafficSpawner.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/physics/Rigidbody.h"
#include "traffic/AICarHandler.h"
#include "traffic/LaneBlockage.h"
#include "traffic/LaneOccupancy.h"
#include "traffic/TrafficCarFactory.h"
#include "traffic/TrafficLaneManagerRuntime.h"
#include "traffic/VehicleRefData.h"

namespace sv {

// Makes one try at adding a car and gives up quietly when no road or free spot is found, so the
// pool can end up smaller than the number of attempts. With forceSpawnCopNumber at 5, the first
// five attempts use template 0 and later ones draw from template 1 upwards.
void TrafficSpawner::SpawnAttempt() {
  bool police = false;
  int templateIndex = 0;
  if (rt.totalCopsSpawned < rt.settings.forceSpawnCopNumber) {
    ++rt.totalCopsSpawned;  // counted even when the attempt fails
    police = true;
  } else {
    templateIndex = Random::Range(1, rt.vehicleTemplatesCount);
  }
  if (templateIndex >= rt.vehicleTemplatesCount || !rt.activeMapTrafficData || !rt.trafficContainer) return;
  // Refreshes the monitored positions before a spot is judged or a mode chosen from them.
  rt.SnapshotMonitored();
  const int roadId = RandomValidSpawnRoadId(true);
  if (roadId < 0) return;
  TrafficRoadData& road = rt.activeMapTrafficData->roadData[static_cast<size_t>(roadId)];
  TrafficLaneData& lane = road.lanes[static_cast<size_t>(Random::Range(0, road.laneCount))];
  const float t = Random::Range(0.0f, 1.0f);
  if (!SpotIsFree(lane, t)) return;

  const Vector3 p = lane.bezier.GetPosition(t, true);
  const Quaternion facing = lane.bezier.GetDirection(t);
  GameObject* car = TrafficCarFactory::Build(rt.GetScene(), nullptr,
                                             rt.vehicleTemplates[static_cast<size_t>(templateIndex)], p, facing,
                                             rt.carSounds);
  const VehicleRefData* refs = car->GetComponent<VehicleRefData>();
  std::vector<Transform*> wheels;
  for (const Ref<Transform>& w : refs->Wheels) wheels.push_back(w.Get());
  Rigidbody* body = refs->Rigidbody.Get();
  AICarHandler* handler = refs->CarHandlerScript.Get();
  // The id is the car's index in vehicleObjects, so it is taken before the count goes up. The
  // police, transform and siren arrays each gain one element below to stay aligned with that
  // index.
  const int id = rt.vehicleObjectsCount;
  VehicleTrafficData& record = rt.vehicleObjects.emplace_back(car, &wheels, refs->HornAudio.Get(), body, handler);
  record.wantedPosition = p;
  record.wantedRotation = facing;
  ++rt.vehicleObjectsCount;
  rt.carIsPolice.push_back(police ? 1 : 0);
  rt.carTransforms.push_back(&car->GetTransform());
  rt.sirenYield.push_back(0.0f);
  AIVehicleLaneData& entry = LaneOccupancy::JoinInOrder(*rt.activeMapTrafficData, lane, record, rt.vehicleObjects, id,
                                                        t, rt.settings.vehicleMaxSpeed, 4);
  if (body) {
    // Collisions stay off until a transition into mode 0 or 1 switches them on.
    body->SetDetectCollisions(false);
    // With averagePlayerMass at 1000, a template body of 1200 ends up at 200.
    body->SetMass(body->Mass() * rt.settings.averagePlayerMass / 6000.0f);
  }
  if (handler) handler->Setup(body, &rt, id, police);
  // Mode 5 until the first decision, which then counts the car in without taking it from a mode.
  entry.calculationMode = 5;
  rt.UpdateAICalculationMode(entry, lane, p);
}

// Tests the lane around the spot, then the ends of the lanes leading into it, and last the spot's
// distance from the monitored positions and, if the setting asks for it, the camera's view.
bool TrafficSpawner::SpotIsFree(TrafficLaneData& lane, float t) {
  const float length = LaneBlockage::Length(lane);
  // Progress runs from 0 to 1, so the spacing in metres is turned into a fraction of this lane: 10
  // m on a 50 m lane is 0.2.
  const float d = rt.settings.distanceBetweenVehicles / length;
  if (IsBlocked(rt.CheckBlockage(lane, t - d, 0, 2.0f))) return false;
  // The stretch behind the spot may reach back into the lanes leading here; a car waiting at the end
  // of one of those would be sat on.
  if (t - d < 0.0f) {
    // What is left of the spacing before the lane's start, in metres, because each lane leading
    // here has its own length. With t 0.1 and d 0.2 on a 50 m lane this is 5 m; on a 40 m
    // predecessor the test then starts at 0.875. The upper bound of 2 lies past the lane's end, so
    // the whole tail is covered.
    const float behind = (d - t) * length;
    for (const JointLaneData& before : rt.predecessors.Of({lane.roadId, lane.laneId})) {
      TrafficLaneData& p = rt.GetLane(before);
      if (rt.GetBlockageState(p, 1.0f - behind / LaneBlockage::Length(p), 2.0f) != BlockageType::None) return false;
    }
  }
  const Vector3 p = lane.bezier.GetPosition(t, true);
  if (rt.NearMonitored(p)) return false;
  return !(rt.settings.hideSpawnsFromCamera && rt.IsVisibleToCamera(p));
}

const Transform* TrafficSpawner::FirstMonitored() const {
  return rt.trafficMonitoredTransforms.empty() ? nullptr : rt.trafficMonitoredTransforms[0].Get();
}

bool TrafficSpawner::IsSpawnRoad(const TrafficRoadData& road, Vector3 p, bool allowCloseSpawns) const {
  // The lane count is checked before lanes[0] is read below.
  if (road.roadClosed || road.intersectionId >= 0 || road.laneCount < 1) return false;
  const LaneBezierHandler& lane0 = road.lanes[0].bezier;
  const float start = (lane0.GetPoint(0) - p).SqrMagnitude();
  const float end = (lane0.GetPoint(3) - p).SqrMagnitude();
  if (allowCloseSpawns) return true;
  // The pool is first spread over the whole map; recycling then brings the cars round the player.
  const float within = rt.settings.spawnWithinDistance;
  // One end within reach is enough here, whereas the next test wants both ends outside the near
  // zone. Only the ends of lane 0 are measured, so a road may still pass close by in the middle;
  // SpotIsFree checks the chosen spot itself.
  if (within > 0.0f && std::min(start, end) > within * within) return false;
  return start > rt.calcMode1DistanceSqr && end > rt.calcMode1DistanceSqr;
}

int TrafficSpawner::RoadOccupancy(const TrafficRoadData& road) {
  int cars = 0;
  for (const TrafficLaneData& lane : road.lanes) cars += lane.totalActiveAiVehicles;
  return cars;
}

std::vector<int> TrafficSpawner::ValidSpawnRoadIds(bool allowCloseSpawns) const {
  std::vector<int> roads;
  const Transform* first = FirstMonitored();
  // With nobody monitored there is no position to measure from, so the list is empty and callers
  // get no road.
  if (!first || !rt.activeMapTrafficData) return roads;
  const Vector3 p = first->Position();
  for (const TrafficRoadData& road : rt.activeMapTrafficData->roadData)
    if (IsSpawnRoad(road, p, allowCloseSpawns) && RoadOccupancy(road) < rt.settings.maxVehiclesToSpawnOnSingleRoad)
      roads.push_back(road.roadId);
  return roads;
}

int TrafficSpawner::RandomValidSpawnRoadId(bool allowCloseSpawns) const {
  const std::vector<int> roads = ValidSpawnRoadIds(allowCloseSpawns);
  if (roads.empty()) return -1;
  return roads[static_cast<size_t>(Random::Range(0, static_cast<int>(roads.size())))];
}

// Gives each recyclable car one try per pass; a car whose spot is refused keeps its place and its
// flag for the next pass. A moved car loses the flag only by entering mode 0, 1 or 2, so one that
// lands farther out can be moved again.
void TrafficSpawner::Recycle() {
  const Transform* first = FirstMonitored();
  if (!rt.isTrafficActive || !rt.activeMapTrafficData || !first) return;
  rt.SnapshotMonitored();
  // The valid roads, kept up to date as cars move rather than listed again for every car; the same
  // list in the same order, so the same draw picks the same road.
  const Vector3 p = first->Position();
  MapTrafficData& map = *rt.activeMapTrafficData;
  const int limit = rt.settings.maxVehiclesToSpawnOnSingleRoad;
  std::vector<int> occupancy(map.roadData.size());
  std::vector<uint8_t> spawnable(map.roadData.size());
  std::vector<int> valid;
  for (const TrafficRoadData& road : map.roadData) {
    // Road ids serve as indices into these arrays, so every roadId must be lower than the number
    // of roads. Ids must also ascend through roadData, since the binary search in recount needs
    // the valid list sorted.
    const size_t r = static_cast<size_t>(road.roadId);
    occupancy[r] = RoadOccupancy(road);
    spawnable[r] = IsSpawnRoad(road, p, false);
    if (spawnable[r] && occupancy[r] < limit) valid.push_back(road.roadId);
  }
  // Adjusts a road's car count and edits the valid list only when the road crosses the limit. With
  // a limit of 5, a spawnable road going from 4 to 5 cars is erased, and going back to 4 it is
  // inserted again at its sorted place.
  auto recount = [&](int roadId, int change) {
    const size_t r = static_cast<size_t>(roadId);
    const bool was = spawnable[r] && occupancy[r] < limit;
    occupancy[r] += change;
    const bool now = spawnable[r] && occupancy[r] < limit;
    if (was == now) return;
    auto at = std::lower_bound(valid.begin(), valid.end(), roadId);
    if (now) {
      valid.insert(at, roadId);
    } else {
      valid.erase(at);
    }
  };

  for (int id = 0; id < rt.vehicleObjectsCount; ++id) {
    VehicleTrafficData& car = rt.vehicleObjects[static_cast<size_t>(id)];
    if (!car.canBeRecycled || valid.empty()) continue;
    const int roadId = valid[static_cast<size_t>(Random::Range(0, static_cast<int>(valid.size())))];
    TrafficRoadData& road = map.roadData[static_cast<size_t>(roadId)];
    if (road.roadClosed || road.intersectionId >= 0) continue;
    TrafficLaneData& lane = road.lanes[static_cast<size_t>(Random::Range(0, road.laneCount))];
    const float t = Random::Range(0.0f, 1.0f);
    if (!SpotIsFree(lane, t)) continue;
    TrafficLaneData& old = rt.GetLane({car.activeRoadId, car.activeLaneId});
    // The old road and mode are read before Leave, since the mode sits in the lane entry that the
    // car is about to give up.
    const int oldRoad = car.activeRoadId;
    const int oldMode = old.activeAiVehicles[static_cast<size_t>(car.activeIdInLane)].calculationMode;
    LaneOccupancy::Leave(old, car, rt.vehicleObjects);
    AIVehicleLaneData& entry =
        LaneOccupancy::JoinInOrder(map, lane, car, rt.vehicleObjects, id, t, rt.settings.vehicleMaxSpeed, 4);
    // The entry starts in mode 4 whatever mode the car was counted in: move its count along.
    rt.MoveModeCount(oldMode, 4);
    recount(oldRoad, -1);
    recount(roadId, +1);
    if (Rigidbody* body = car.vehicleRigidbody.Get()) body->SetDetectCollisions(false);
    rt.UpdateAICalculationMode(entry, lane, lane.bezier.GetPosition(t, true));
  }
}

// Moves every car from the lanes of the previous map to the active one, which must already be set.
// Spots are not tested with SpotIsFree, so no car is left behind for want of room.
void TrafficSpawner::MoveCarsToActiveMap(MapTrafficData& previous) {
  // Any street will do when the spawn rules find none (no one monitored, every road full).
  std::vector<int> streets;
  for (const TrafficRoadData& road : rt.activeMapTrafficData->roadData)
    if (road.intersectionId < 0 && road.laneCount > 0) streets.push_back(road.roadId);
  if (streets.empty()) {
    Log::Error("traffic: map " + std::to_string(rt.cachedActiveMap) + " has no streets for the cars; traffic stops");
    rt.isTrafficActive = false;
    return;
  }
  // Each car starts afresh at a random place on the new map, far (mode 4) until its first decision.
  rt.SnapshotMonitored();
  for (int id = 0; id < rt.vehicleObjectsCount; ++id) {
    VehicleTrafficData& car = rt.vehicleObjects[static_cast<size_t>(id)];
    // The old lane is looked up in the previous map directly, because GetLane resolves addresses
    // against the active map.
    TrafficLaneData& old =
        previous.roadData[static_cast<size_t>(car.activeRoadId)].lanes[static_cast<size_t>(car.activeLaneId)];
    const int oldMode = old.activeAiVehicles[static_cast<size_t>(car.activeIdInLane)].calculationMode;
    // The valid roads are listed anew for each car, so the cars already moved count towards a
    // road's limit. The fallback below ignores both that limit and closed roads.
    int roadId = RandomValidSpawnRoadId(true);
    if (roadId < 0) roadId = streets[static_cast<size_t>(Random::Range(0, static_cast<int>(streets.size())))];
    LaneOccupancy::Leave(old, car, rt.vehicleObjects);
    TrafficRoadData& road = rt.activeMapTrafficData->roadData[static_cast<size_t>(roadId)];
    TrafficLaneData& lane = road.lanes[static_cast<size_t>(Random::Range(0, road.laneCount))];
    const float t = Random::Range(0.0f, 1.0f);
    AIVehicleLaneData& entry = LaneOccupancy::JoinInOrder(*rt.activeMapTrafficData, lane, car, rt.vehicleObjects, id,
                                                          t, rt.settings.vehicleMaxSpeed, 4);
    rt.MoveModeCount(oldMode, 4);
    car.wantedPosition = lane.bezier.GetPosition(t, true);
    rt.UpdateAICalculationMode(entry, lane, car.wantedPosition);
  }
}

}  // namespace sv
