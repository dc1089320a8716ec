/*
 * Holds the traffic's state and runs it from start-up to shutdown. A coroutine sets the first map,
 * makes the spark and car pools and then raises two flags; from then on Update and FixedUpdate
 * hand the work to a TrafficDriver. Spawning, recycling and map moves go to a TrafficSpawner and
 * the questions of who must wait to a LaneBlockage. These helpers are made for the call, while the
 * cars, lane lists, mode counts and monitored positions they share stay here.
 */
#include "traffic/TrafficLaneManagerRuntime.h"

#include "platform/particles/ParticleSystem.h"

#include <algorithm>

#include "platform/audio/AudioSourceComponent.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "traffic/AICarHandler.h"
#include "traffic/TrafficDriver.h"
#include "traffic/TrafficModes.h"
#include "traffic/TrafficSpawner.h"

namespace sv {

TrafficLaneManagerRuntime* TrafficLaneManagerRuntime::instance = nullptr;

namespace {

/// The settings' distances as the values squared distances are compared with: × 100, not squared.
constexpr float kComparisonScale = 100.0f;

}  // namespace

void TrafficLaneManagerRuntime::Awake() {
  // The first runtime to wake stays the instance; OnDestroy clears it only when that one goes.
  if (!instance) instance = this;
  roadOnlyNavMeshQueryFilter = NavQueryFilter::RoadOnly();
  ApplySettings();
}

void TrafficLaneManagerRuntime::ApplySettings() {
  vehicleTemplatesCount = static_cast<int>(vehicleTemplates.size());
  // An authored count stands; otherwise it is taken from the loaded maps, which may happen only on
  // the second call, from Start.
  if (mapCount == 0) mapCount = static_cast<int>(trafficData.size());
  // The square root of 100 times the setting is the distance that counts: a setting of 100 means
  // 100 m, 25 means 50 m.
  calcMode0DistanceSqr = settings.calcMode0Distance * kComparisonScale;
  calcMode1DistanceSqr = settings.calcMode1Distance * kComparisonScale;
  calcMode2DistanceSqr = settings.calcMode2Distance * kComparisonScale;
  recycleDistanceSqr = settings.recycleDistance * kComparisonScale;
}

void TrafficLaneManagerRuntime::Start() {
  // The owner fills the authored fields after creating the component; take them as they now are.
  ApplySettings();
  StartRoutine("StartUp", StartUp());
}

void TrafficLaneManagerRuntime::OnDestroy() {
  if (instance == this) instance = nullptr;
}

// The order matters: the active map is set and a position monitored before the cars are made, and
// the two flags are raised last, so Update and FixedUpdate skip their work while the pools are
// half built.
Routine TrafficLaneManagerRuntime::StartUp() {
  trafficContainer = &GetScene().CreateGameObject("Traffic Container")->GetTransform();
  co_await WaitForNextFrame();
  SetActiveMap(0);
  co_await WaitForNextFrame();
  co_await SparkPoolRoutine();
  co_await LaneCapacityRoutine();
  AddMonitoredTransform(&GetTransform());
  co_await CarPoolRoutine();
  isInitialisationDone = true;
  isTrafficActive = true;
}

Routine TrafficLaneManagerRuntime::SparkPoolRoutine() {
  // Without an effect name the loop body never runs, and DoSpark then finds an empty pool and does
  // nothing.
  for (int i = 0; i < settings.sparkPoolSize && !hitParticle.empty(); ++i) {
    GameObject* spark = GetScene().CreateGameObject(hitParticle, trafficContainer.Get());
    if (auto look = effectLooks.find(hitParticle); look != effectLooks.end()) spark->AddComponent<ParticleSystem>(look->second);
    spark->SetActive(false);
    sparkPool.emplace_back(spark);
    co_await WaitForNextFrame();
  }
}

Routine TrafficLaneManagerRuntime::LaneCapacityRoutine() {
  // Up to this many cars can be on a lane without its list reallocating; a longer list is still
  // allowed, and a negative setting counts as 0.
  const size_t capacity = static_cast<size_t>(std::max(settings.expectedMaxVehiclesInASingleLane, 0));
  for (MapTrafficData& map : trafficData) {
    for (size_t r = 0; r < map.roadData.size(); ++r) {
      for (TrafficLaneData& lane : map.roadData[r].lanes) lane.activeAiVehicles.reserve(capacity);
      // Spreads the work over frames: a map of 61 roads pauses after roads 0, 30 and 60, and once
      // more at its end.
      if (r % 30 == 0) co_await WaitForNextFrame();
    }
    co_await WaitForNextFrame();
  }
}

Routine TrafficLaneManagerRuntime::CarPoolRoutine() {
  vehicleObjects.reserve(static_cast<size_t>(std::max(settings.maxVehiclePoolSize, 0)));
  // One attempt a frame spreads the cost of filling the pool; the loop counts attempts, not cars
  // made.
  for (int attempt = 0; attempt < settings.maxVehiclePoolSize; ++attempt) {
    TrafficSpawner(*this).SpawnAttempt();
    co_await WaitForNextFrame();
  }
}

void TrafficLaneManagerRuntime::Update() {
  // The driver's rules dereference the active map, so this check must come before a driver is
  // made.
  if (!isInitialisationDone || !isTrafficActive || !activeMapTrafficData) return;
  TrafficDriver(*this).Frame(Time::DeltaTime());
}

void TrafficLaneManagerRuntime::FixedUpdate() {
  if (!isInitialisationDone || !isTrafficActive || !activeMapTrafficData) return;
  TrafficDriver(*this).PhysicsStep();
}

// --- Maps, monitored positions, switches ---------------------------------------------------------------

void TrafficLaneManagerRuntime::SetActiveMap(int mapId) {
  if (mapId < 0 || mapId >= mapCount) {
    Log::Error("Could not switch to map " + std::to_string(mapId) + "! Only " + std::to_string(mapCount) +
               " maps are setup!");
    return;
  }
  // Kept because the cars' records still address lanes of the old map when they are moved.
  MapTrafficData* previous = activeMapTrafficData;
  cachedActiveMap = mapId;
  if (mapId < static_cast<int>(trafficData.size())) activeMapTrafficData = &trafficData[static_cast<size_t>(mapId)];
  ResetAllClosedRoads();
  if (activeMapTrafficData) predecessors.Build(*activeMapTrafficData);
  // Setting the same map again only reopens its roads and rebuilds the predecessors; the cars stay
  // where they are.
  if (previous && previous != activeMapTrafficData && vehicleObjectsCount > 0)
    TrafficSpawner(*this).MoveCarsToActiveMap(*previous);
}

void TrafficLaneManagerRuntime::ResetAllClosedRoads() {
  if (!activeMapTrafficData) return;
  for (TrafficRoadData& road : activeMapTrafficData->roadData) road.roadClosed = false;
}

void TrafficLaneManagerRuntime::AddMonitoredTransform(Transform* t) {
  if (!t) {
    Log::Error("Failed to add null transform to traffic monitored transforms!");
    return;
  }
  // The same transform may be added twice; it then takes two entries, and one
  // RemoveMonitoredTransform drops both.
  trafficMonitoredTransforms.emplace_back(t);
  ++cachedTrafficMonitoredTransformCount;
}

void TrafficLaneManagerRuntime::RemoveMonitoredTransform(Transform* t) {
  // Goes backwards so that erasing an entry does not make the loop skip the next one.
  for (int i = static_cast<int>(trafficMonitoredTransforms.size()) - 1; i >= 0; --i) {
    if (trafficMonitoredTransforms[static_cast<size_t>(i)].Get() != t) continue;
    trafficMonitoredTransforms.erase(trafficMonitoredTransforms.begin() + i);
    --cachedTrafficMonitoredTransformCount;
  }
}

void TrafficLaneManagerRuntime::ClearMonitoredTransforms() {
  trafficMonitoredTransforms.clear();
  cachedTrafficMonitoredTransformCount = 0;
}

void TrafficLaneManagerRuntime::SnapshotMonitored() {
  monitoredPositions.clear();
  // Destroyed transforms are skipped here but stay in the list, so there may be fewer positions
  // than the cached count.
  for (const Ref<Transform>& t : trafficMonitoredTransforms)
    if (const Transform* live = t.Get()) monitoredPositions.push_back(live->Position());
}

float TrafficLaneManagerRuntime::SqrDistanceToMonitored(Vector3 pos) const {
  // With no monitored position the distance stays infinite, so every place counts as far away.
  float best = Mathf::Infinity;
  for (const Vector3& m : monitoredPositions) best = std::min(best, (m - pos).SqrMagnitude());
  return best;
}

bool TrafficLaneManagerRuntime::NearMonitored(Vector3 pos) const {
  return std::any_of(monitoredPositions.begin(), monitoredPositions.end(),
                     [&](const Vector3& m) { return (m - pos).SqrMagnitude() < calcMode1DistanceSqr; });
}

void TrafficLaneManagerRuntime::SetTrafficActive(bool wantActive) {
  // Ignored during start-up, which ends by switching the traffic on itself.
  if (!isInitialisationDone) return;
  isTrafficActive = wantActive;
  for (VehicleTrafficData& car : vehicleObjects) {
    // Set when switching off and on alike, so after either every car may be recycled, however near
    // it is.
    car.canBeRecycled = true;
    if (GameObject* go = car.vehicleObj.Get()) go->SetActive(wantActive);
  }
}

void TrafficLaneManagerRuntime::DoSpark(Vector3 pos) {
  if (!isTrafficActive || sparkPool.empty()) return;
  activeSparkPoolId %= static_cast<int>(sparkPool.size());
  if (GameObject* spark = sparkPool[static_cast<size_t>(activeSparkPoolId)].obj.Get()) {
    spark->GetTransform().SetPosition(pos);
    spark->SetActive(true);
    if (ParticleSystem* burst = spark->GetComponent<ParticleSystem>()) burst->Emit(12);
  }
  // Takes the sparks in turn: with a pool of 3 the order is 0, 1, 2, 0, so the one reused is the
  // one used longest ago.
  activeSparkPoolId = (activeSparkPoolId + 1) % settings.sparkPoolSize;
}

std::string TrafficLaneManagerRuntime::GetRandomDriverName(bool& isMaleForename) {
  isMaleForename = false;
  // Both tables are needed; without either one the name is empty and the flag false.
  if (driverForenames.empty() || driverSurnames.empty()) return "";
  const int i = Random::Range(0, static_cast<int>(driverForenames.size()));
  // If the flag list is shorter than the forenames, the rest read as false.
  isMaleForename = i < static_cast<int>(driverIsMaleForename.size()) && driverIsMaleForename[static_cast<size_t>(i)];
  const int s = Random::Range(0, static_cast<int>(driverSurnames.size()));
  return driverForenames[static_cast<size_t>(i)] + " " + driverSurnames[static_cast<size_t>(s)];
}

// --- Spawning -----------------------------------------------------------------------------------------

std::vector<int> TrafficLaneManagerRuntime::GetValidSpawnRoadIds(bool allowCloseSpawns) {
  return TrafficSpawner(*this).ValidSpawnRoadIds(allowCloseSpawns);
}

int TrafficLaneManagerRuntime::GetRandomValidSpawnRoadId(bool allowCloseSpawns) {
  return TrafficSpawner(*this).RandomValidSpawnRoadId(allowCloseSpawns);
}

void TrafficLaneManagerRuntime::RecycleTrafficVehicles() { TrafficSpawner(*this).Recycle(); }

// --- Calculation modes ----------------------------------------------------------------------------------

void TrafficLaneManagerRuntime::MoveModeCount(int from, int to) {
  int* counts[5] = {&calcMode0Count, &calcMode1Count, &calcMode2Count, &calcMode3Count, &calcMode4Count};
  if (from == to) return;
  // Modes outside 0..4 have no counter: a new car going from 5 to 2 only raises the mode 2 count.
  // MoveCars relies on counts 3 and 4 to run its recycling timer.
  if (from >= 0 && from <= 4) --*counts[from];
  if (to >= 0 && to <= 4) ++*counts[to];
}

void TrafficLaneManagerRuntime::UpdateAICalculationMode(AIVehicleLaneData& entry, TrafficLaneData& /*lane*/,
                                                        Vector3 pos) {
  const int mode = ModeAt(pos);
  if (mode < 0) return;
  if (mode == entry.calculationMode) {
    vehicleObjects[static_cast<size_t>(entry.vehicleId)].speedPercent = entry.vehicleSpeed;
    return;
  }
  ChangeMode(entry, mode);
}

void TrafficLaneManagerRuntime::ChangeMode(AIVehicleLaneData& entry, int mode) {
  // The counts move first, while the entry still holds its old mode.
  MoveModeCount(entry.calculationMode, mode);
  entry.calculationMode = mode;
  TrafficModes::Apply(vehicleObjects[static_cast<size_t>(entry.vehicleId)], mode, settings);
}

Vector3 TrafficLaneManagerRuntime::GetRaycastedRoadPosition(const VehicleTrafficData& /*car*/,
                                                            const AIVehicleLaneData& entry, Vector3 pos) {
  // Only modes 0 to 2 pay for a raycast; farther cars keep the height they came with.
  if (entry.calculationMode > 2) return pos;
  // Starts 10 m above and reaches 20 m below: a car at height 5 finds road between 15 and -15. A
  // miss leaves the height unchanged.
  if (Physics::Raycast(pos + Vector3{0.0f, 10.0f, 0.0f}, Vector3::down(), &groundHit, 30.0f, settings.roadLayer))
    pos.y = groundHit.point.y;
  return pos;
}

// --- Blockage -------------------------------------------------------------------------------------------

LaneBlockage TrafficLaneManagerRuntime::Rules() {
  // Needs an active map. The rules are built anew for each call, so they follow a map switch.
  return LaneBlockage(settings, *activeMapTrafficData, vehicleObjects, monitoredPositions);
}

BlockageType TrafficLaneManagerRuntime::GetBlockageState(const TrafficLaneData& lane, float minProgress,
                                                         float maxProgress) {
  return Rules().GetBlockageState(lane, minProgress, maxProgress);
}

BlockageType TrafficLaneManagerRuntime::CheckBlockage(TrafficLaneData& lane, float minProgress, int calculationMode,
                                                      float distanceMulti) {
  return Rules().CheckBlockage(lane, minProgress, calculationMode, distanceMulti);
}

bool TrafficLaneManagerRuntime::CanJoinLane(TrafficLaneData& lane, const AIVehicleLaneData& vehicleLaneData,
                                            float dist, bool isRoadChange) {
  return Rules().CanJoinLane(lane, vehicleLaneData, dist, isRoadChange);
}

// --- The player's side ----------------------------------------------------------------------------------

void TrafficLaneManagerRuntime::SetPlayerVehicle(Transform* vehicle) { playerVehicle = vehicle; }

void TrafficLaneManagerRuntime::SetViewCamera(Vector3 position, Quaternion rotation, float fieldOfView,
                                              float aspect) {
  // Margin and visible distance are read now, so a changed setting takes effect at the next call.
  viewCamera.emplace(position, rotation, fieldOfView, aspect, settings.cameraViewMargin, settings.cameraVisibleDistance);
}

bool TrafficLaneManagerRuntime::IsVisibleToCamera(Vector3 point) const {
  // Before the first SetViewCamera nothing counts as visible.
  return viewCamera && viewCamera->Sees(point);
}

float TrafficLaneManagerRuntime::SirenYieldAmount(int vehicleId) const {
  if (vehicleId < 0 || vehicleId >= static_cast<int>(sirenYield.size())) return 0.0f;
  return sirenYield[static_cast<size_t>(vehicleId)];
}

void TrafficLaneManagerRuntime::ForgetCarObject(int vehicleId) {
  // The driver tests this pointer for null: the car then goes on along its lane as a record,
  // without an object to pose.
  if (vehicleId >= 0 && vehicleId < static_cast<int>(carTransforms.size()))
    carTransforms[static_cast<size_t>(vehicleId)] = nullptr;
}

// --- Checks -------------------------------------------------------------------------------------------

std::string TrafficLaneManagerRuntime::CheckOccupancyInvariants() const {
  if (!activeMapTrafficData) return "";
  const MapTrafficData& map = *activeMapTrafficData;
  // Counts in how many lists each car appears; the last loop wants exactly one, so both a lost and
  // a doubled car show up.
  std::vector<int> lists(static_cast<size_t>(vehicleObjectsCount), 0);
  for (const TrafficRoadData& road : map.roadData) {
    for (const TrafficLaneData& lane : road.lanes) {
      const std::string where = "road " + std::to_string(road.roadId) + " lane " + std::to_string(lane.laneId);
      if (lane.totalActiveAiVehicles != static_cast<int32_t>(lane.activeAiVehicles.size()))
        return where + " counts " + std::to_string(lane.totalActiveAiVehicles) + " cars but lists " +
               std::to_string(lane.activeAiVehicles.size());
      // Progress must not rise along the list: 0.9, 0.6, 0.7 fails at the third car. Equal values
      // pass.
      float ahead = Mathf::Infinity;
      for (size_t i = 0; i < lane.activeAiVehicles.size(); ++i) {
        const AIVehicleLaneData& entry = lane.activeAiVehicles[i];
        if (entry.vehicleId < 0 || entry.vehicleId >= vehicleObjectsCount)
          return where + " lists car " + std::to_string(entry.vehicleId) + ", which is not in the pool";
        ++lists[static_cast<size_t>(entry.vehicleId)];
        const VehicleTrafficData& car = vehicleObjects[static_cast<size_t>(entry.vehicleId)];
        if (car.activeRoadId != road.roadId || car.activeLaneId != lane.laneId ||
            car.activeIdInLane != static_cast<int32_t>(i))
          return "car " + std::to_string(entry.vehicleId) + " is listed on " + where + " at " + std::to_string(i) +
                 " but points at road " + std::to_string(car.activeRoadId) + " lane " +
                 std::to_string(car.activeLaneId) + " at " + std::to_string(car.activeIdInLane);
        // A car off the road has stopped advancing, so others may have passed it; only cars on the
        // road are compared.
        if (!car.isOnRoad) continue;
        if (entry.vehicleProgress > ahead)
          return where + " lists car " + std::to_string(entry.vehicleId) + " behind a car it is ahead of";
        ahead = entry.vehicleProgress;
      }
    }
  }
  for (int id = 0; id < vehicleObjectsCount; ++id)
    if (lists[static_cast<size_t>(id)] != 1)
      return "car " + std::to_string(id) + " is in " + std::to_string(lists[static_cast<size_t>(id)]) + " lane lists";
  return "";
}

}  // namespace sv
