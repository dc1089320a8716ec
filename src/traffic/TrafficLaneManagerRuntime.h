#pragma once
// The traffic simulation: once set up it fills a fixed pool of cars onto the lanes of the active map,
// moves every car along its lane each frame, queues them behind each other and the player, holds them
// at junctions, lowers the detail of far cars by their distance to the monitored positions (five
// calculation modes) and every few seconds moves far cars to new places near the player. A car that is
// hit leaves the rails and its AICarHandler drives it.
//
// Set the authored fields (settings, trafficData, vehicleTemplates, name tables, effect and sound
// references, the road navigation mesh) before the component's first frame; the start-up routine then
// spreads its work over frames and sets isInitialisationDone. The owner of the player connects the rest:
// AddMonitoredTransform with the player's vehicle (and its camera while walking), SetPlayerVehicle and
// SetPlayerSiren for the siren rule, SetViewCamera for the camera rule, and TrafficCarHitByPlayer to
// give the player's vehicle back its speed.

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/nav/NavQueryFilter.h"
#include "platform/particles/ParticleSystemSettings.h"
#include "platform/physics/RaycastHit.h"
#include "traffic/CameraView.h"
#include "traffic/LaneBlockage.h"
#include "traffic/LanePredecessors.h"
#include "traffic/TrafficCarTemplate.h"
#include "traffic/TrafficLaneManagerData.h"
#include "traffic/TrafficRuntimeSettings.h"
#include "traffic/TrafficTypes.h"

namespace sv {

class AudioClip;
class AudioSourceComponent;
class NavMesh;
class SoundSynth;
struct Material;

class TrafficLaneManagerRuntime : public Behaviour {
 public:
  using ActionWhenHit = sv::ActionWhenHit;
  using ActionWhenFar = sv::ActionWhenFar;
  using LineDebugType = sv::LineDebugType;
  using BlockageType = sv::BlockageType;

  /// The first runtime created; cleared when it goes.
  static TrafficLaneManagerRuntime* instance;

  // Authored set-up.
  TrafficRuntimeSettings settings;
  /// Maps set up; SetActiveMap refuses ids at or beyond it. 0 takes trafficData's size on creation.
  int mapCount = 0;
  /// One network per map id.
  std::vector<MapTrafficData> trafficData;
  /// Template 0 is the police car.
  std::vector<TrafficCarTemplate> vehicleTemplates;
  std::vector<bool> driverIsMaleForename;
  std::vector<std::string> driverForenames;
  std::vector<std::string> driverSurnames;
  /// Names of the effect templates; empty means none.
  std::string hitParticle;
  std::string smokeParticlesTemplate;
  std::string fireParticlesTemplate;
  std::string explosionParticlesTemplate;
  /// How each named effect looks (its particle system); an effect without a look is an empty object.
  std::map<std::string, ParticleSystemSettings, std::less<>> effectLooks;
  /// Collision sounds.
  Ref<AudioSourceComponent> hitSource;
  std::shared_ptr<const AudioClip> bigHitSound;
  std::shared_ptr<const AudioClip> smallHitSound;
  std::shared_ptr<Material> burntMaterial;
  /// Gives the cars their engine, gear and horn sounds; null leaves them silent.
  SoundSynth* carSounds = nullptr;
  /// The roads' navigation mesh, for flee paths; kept alive by its owner. Null: no car can flee.
  const NavMesh* roadNavMesh = nullptr;

  // Run-time state; read-only outside the runtime.
  bool isInitialisationDone = false;
  bool isTrafficActive = false;
  /// Each distance setting × 100 (not squared: 25 -> 2500), compared with squared distances.
  float calcMode0DistanceSqr = 0.0f;
  float calcMode1DistanceSqr = 0.0f;
  float calcMode2DistanceSqr = 0.0f;
  float recycleDistanceSqr = 0.0f;
  int vehicleTemplatesCount = 0;
  /// The pool; a car's index is its vehicleId. Never grows after start-up.
  std::vector<VehicleTrafficData> vehicleObjects;
  int vehicleObjectsCount = 0;
  int totalCopsSpawned = 0;
  float timeSinceLastRecycle = 0.0f;
  int cachedActiveMap = -1;
  MapTrafficData* activeMapTrafficData = nullptr;
  std::vector<Ref<Transform>> trafficMonitoredTransforms;
  int cachedTrafficMonitoredTransformCount = 0;
  int calcMode0Count = 0;
  int calcMode1Count = 0;
  int calcMode2Count = 0;
  int calcMode3Count = 0;
  int calcMode4Count = 0;
  /// Holds the spark pool. The cars are root objects: under a parent, every physics synchronisation
  /// would work each car's world pose out through it.
  Ref<Transform> trafficContainer;
  RaycastHit groundHit;
  NavQueryFilter roadOnlyNavMeshQueryFilter;
  std::vector<SparkData> sparkPool;
  int activeSparkPoolId = 0;

  /// A traffic car's contact with the player: the player's vehicle should get back the speed it had.
  Event<> TrafficCarHitByPlayer;

  /// Makes map `mapId` the active one (clears its closed roads; cars move onto it). An id beyond
  /// mapCount is logged and changes nothing.
  void SetActiveMap(int mapId);
  /// The player's positions that set the cars' detail; the first also picks where cars spawn.
  void AddMonitoredTransform(Transform* t);
  /// Removes every entry of `t`.
  void RemoveMonitoredTransform(Transform* t);
  void ClearMonitoredTransforms();
  /// Switches all traffic on or off (after start-up only): every car is marked recyclable and its
  /// object (de)activated.
  void SetTrafficActive(bool wantActive);
  std::vector<VehicleTrafficData>& GetVehicleData() { return vehicleObjects; }
  /// Plays the next pooled spark at `pos`.
  void DoSpark(Vector3 pos);
  void ResetAllClosedRoads();
  /// A forename and surname; empty when the tables are.
  std::string GetRandomDriverName(bool& isMaleForename);
  /// Roads of the active map a car may be spawned on, in index order (see the rules in the source).
  std::vector<int> GetValidSpawnRoadIds(bool allowCloseSpawns);
  /// One of them at random, or -1.
  int GetRandomValidSpawnRoadId(bool allowCloseSpawns);
  /// Chooses the entry's calculation mode from `pos` and applies the transition on a change.
  void UpdateAICalculationMode(AIVehicleLaneData& entry, TrafficLaneData& lane, Vector3 pos);
  /// `pos` at the road height a ray finds below it (cars in modes 0..2 only).
  Vector3 GetRaycastedRoadPosition(const VehicleTrafficData& car, const AIVehicleLaneData& entry, Vector3 pos);
  /// Moves every recyclable car to a new place beyond the player's near zone.
  void RecycleTrafficVehicles();
  TrafficLaneData& GetLane(const JointLaneData& address) {
    return activeMapTrafficData->roadData[static_cast<size_t>(address.roadId)].lanes[static_cast<size_t>(address.laneId)];
  }

  // Lane blockage and junction rules.
  BlockageType GetBlockageState(const TrafficLaneData& lane, float minProgress, float maxProgress);
  BlockageType CheckBlockage(TrafficLaneData& lane, float minProgress, int calculationMode, float distanceMulti);
  bool CanJoinLane(TrafficLaneData& lane, const AIVehicleLaneData& vehicleLaneData, float dist, bool isRoadChange);

  // Inputs from the player's side.
  /// The player's vehicle (its transform) for the siren rule; null when the player has none.
  void SetPlayerVehicle(Transform* vehicle);
  void SetPlayerSiren(bool on) { playerSirenOn = on; }
  /// The camera the player sees through, for the spawn rule: its pose, vertical field of view in
  /// degrees and width / height.
  void SetViewCamera(Vector3 position, Quaternion rotation, float fieldOfView, float aspect);
  void ClearViewCamera() { viewCamera.reset(); }
  /// Whether a car at `point` would be seen by the view camera (false without one).
  bool IsVisibleToCamera(Vector3 point) const;
  /// How far (0..1) car `vehicleId` has pulled over for the siren.
  float SirenYieldAmount(int vehicleId) const;

  /// A car's object is going (its handler's OnDestroy): the runtime stops placing it.
  void ForgetCarObject(int vehicleId);

  /// The first broken occupancy rule: a car in no list or two, an index that points elsewhere, a count
  /// that is off, or cars on a lane listed out of front-to-back order. Empty when all hold.
  std::string CheckOccupancyInvariants() const;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnDestroy() override;

 private:
  friend class TrafficDriver;
  friend class TrafficSpawner;

  void ApplySettings();
  Routine StartUp();
  Routine SparkPoolRoutine();
  Routine LaneCapacityRoutine();
  Routine CarPoolRoutine();
  void SnapshotMonitored();
  float SqrDistanceToMonitored(Vector3 pos) const;
  bool NearMonitored(Vector3 pos) const;
  /// Moves one car's count from mode `from` to mode `to` (either may lie outside 0..4).
  void MoveModeCount(int from, int to);
  /// The mode a car at `pos` is in by this frame's monitored positions (-1 with none monitored).
  int ModeAt(Vector3 pos) const {
    if (monitoredPositions.empty()) return -1;
    float d2 = Mathf::Infinity;
    for (const Vector3& m : monitoredPositions) d2 = std::min(d2, (m - pos).SqrMagnitude());
    return d2 < calcMode0DistanceSqr   ? 0
           : d2 < calcMode1DistanceSqr ? 1
           : d2 < calcMode2DistanceSqr ? 2
           : d2 < recycleDistanceSqr   ? 3
                                       : 4;
  }
  /// Counts the entry into `mode` and applies the transition.
  void ChangeMode(AIVehicleLaneData& entry, int mode);
  LaneBlockage Rules();

  LanePredecessors predecessors;  // of the active map
  std::vector<Vector3> monitoredPositions;  // this frame's positions of the live monitored transforms
  std::vector<uint8_t> carIsPolice;
  // Each car's transform, read and written every frame: kept here so the frame reaches it in one step.
  // Cleared by ForgetCarObject before the object is freed.
  std::vector<Transform*> carTransforms;
  std::vector<float> sirenYield;
  Ref<Transform> playerVehicle;
  bool playerSirenOn = false;
  std::optional<CameraView> viewCamera;
  int framesSinceInvariantCheck = 0;
};

}  // namespace sv
