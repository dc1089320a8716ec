/*
 * Moves the pooled cars along their lanes' curves, one frame at a time. A frame first copies the
 * monitored positions and the siren's pose, then takes the cars in pool order. Each car finds its
 * lane and list entry through the ids in its own record, advances, poses its object, checks for
 * blockage and sets its speed for the next frame, so later cars see the moves of earlier ones.
 * Physics is synchronised once, after the last car.
 */
#include "traffic/TrafficDriver.h"

#include <cmath>
#include <cstddef>

#include "platform/audio/AudioSourceComponent.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorld.h"
#include "traffic/AICarHandler.h"
#include "traffic/LaneOccupancy.h"
#include "traffic/TrafficLaneManagerRuntime.h"

namespace sv {
namespace {

constexpr int kInvariantCheckFrames = 60;
// How many cars ahead the frame asks for a car's memory: the cars' lanes, entries and transforms lie
// all over the heap, and asking early lets those fetches overlap. The lane first, the entry it points
// at once the lane has arrived.
constexpr int kPrefetchAhead = 8;

Vector3 Flat(Vector3 v) { return Vector3{v.x, 0.0f, v.z}.Normalized(); }

/// The car's rotation moved towards `wanted` by the normalised interpolation with factor `f`. Most cars
/// already face their lane: once within a hair of it they take it exactly, and then nothing is done.
void TurnTowards(Transform& t, const Quaternion& wanted, float f) {
  const Quaternion now = t.LocalRotation();
  if (now.x == wanted.x && now.y == wanted.y && now.z == wanted.z && now.w == wanted.w) return;
  // The absolute value is needed because q and -q are the same rotation: a dot product of -1 also
  // means the car already faces its lane.
  if (std::fabs(Quaternion::Dot(now, wanted)) > 1.0f - 1e-7f) {
    t.SetLocalRotation(wanted);
    return;
  }
  t.SetLocalRotation(Quaternion::Lerp(now, wanted, f));
}

}  // namespace

// The rules are built from the runtime's active map, so one must be set before a driver is made;
// Update and FixedUpdate check that.
TrafficDriver::TrafficDriver(TrafficLaneManagerRuntime& runtime)
    : rt(runtime), rules(runtime.Rules()) {}

void TrafficDriver::Frame(float dt) {
  MoveCars(dt);
  SyncPhysics();
}

void TrafficDriver::SyncPhysics() {
  if (PhysicsWorld* world = rt.GetScene().GetSystem<PhysicsWorld>()) world->SyncTransforms();
}

void TrafficDriver::MoveCars(float dt) {
  rt.SnapshotMonitored();
  const Transform* siren = rt.playerVehicle.Get();
  sirenActive = rt.settings.yieldToSirens && rt.playerSirenOn && siren;
  if (siren) {
    sirenPosition = siren->Position();
    sirenForward = Flat(siren->Forward());
  }
  const int count = rt.vehicleObjectsCount;
  for (int id = 0; id < count; ++id) {
    if (id + 2 * kPrefetchAhead < count) PrefetchLane(id + 2 * kPrefetchAhead);
    if (id + kPrefetchAhead < count) PrefetchEntry(id + kPrefetchAhead);
    UpdateCar(id, dt);
  }

  // The timer runs only while some car is in mode 3 or 4; otherwise it keeps its value, so a
  // recycling can come soon after the next car falls back.
  if (rt.calcMode3Count + rt.calcMode4Count > 0) {
    if (rt.timeSinceLastRecycle >= rt.settings.recycleIntervalSeconds) {
      rt.RecycleTrafficVehicles();
      rt.timeSinceLastRecycle = 0.0f;
    } else {
      rt.timeSinceLastRecycle += dt;
    }
  }
#ifndef NDEBUG
  if (++rt.framesSinceInvariantCheck >= kInvariantCheckFrames) {
    rt.framesSinceInvariantCheck = 0;
    if (const std::string broken = rt.CheckOccupancyInvariants(); !broken.empty()) Log::Error("traffic: " + broken);
  }
#endif
}

void TrafficDriver::PrefetchLane(int id) const {
  const VehicleTrafficData& car = rt.vehicleObjects[static_cast<size_t>(id)];
  const TrafficLaneData& lane = rt.GetLane({car.activeRoadId, car.activeLaneId});
  const char* l = reinterpret_cast<const char*>(&lane);
  // The lane's ids, list and links, then its curve up to the rotations.
  for (size_t at = 0; at < offsetof(TrafficLaneData, waitForClearIntersection); at += 64) __builtin_prefetch(l + at);
  if (const Transform* t = rt.carTransforms[static_cast<size_t>(id)]) {
    __builtin_prefetch(t, 1);
    __builtin_prefetch(reinterpret_cast<const char*>(t) + 64, 1);
  }
}

void TrafficDriver::PrefetchEntry(int id) const {
  const VehicleTrafficData& car = rt.vehicleObjects[static_cast<size_t>(id)];
  const TrafficLaneData& lane = rt.GetLane({car.activeRoadId, car.activeLaneId});
  if (static_cast<size_t>(car.activeIdInLane) < lane.activeAiVehicles.size())
    __builtin_prefetch(&lane.activeAiVehicles[static_cast<size_t>(car.activeIdInLane)], 1);
}

void TrafficDriver::PhysicsStep() {
  for (VehicleTrafficData& car : rt.vehicleObjects)
    if (!car.isOnRoad)
      if (AICarHandler* handler = car.carHandler.Get()) handler->TrafficAIFixedUpdate();
}

void TrafficDriver::UpdateCar(int id, float dt) {
  VehicleTrafficData& car = rt.vehicleObjects[static_cast<size_t>(id)];
  TrafficLaneData* lane = &rt.GetLane({car.activeRoadId, car.activeLaneId});
  AIVehicleLaneData* entry = &lane->activeAiVehicles[static_cast<size_t>(car.activeIdInLane)];
  Transform* object = rt.carTransforms[static_cast<size_t>(id)];

  // A car off the road keeps its lane entry but no longer advances; its detail level follows the
  // object, or the last lane position once the object is gone.
  if (!car.isOnRoad) {
    rt.UpdateAICalculationMode(*entry, *lane, object ? object->Position() : car.wantedPosition);
  } else {
    // The mode decision, with the unchanged case done here.
    const int mode = rt.ModeAt(car.wantedPosition);
    if (mode == entry->calculationMode) {
      car.speedPercent = entry->vehicleSpeed;
    } else if (mode >= 0) {
      rt.ChangeMode(*entry, mode);
    }
    LaneBezierHandler& curve = lane->bezier;
    const float length = curve.GetLength(10, false);
    // Progress is a fraction of the lane: 10 m/s for 0.02 s on a 50 m lane adds 0.2 / 50 = 0.004.
    // It may pass 1 here; EndOfLane sets it back.
    entry->vehicleProgress += entry->vehicleSpeed * dt / length;
    const float progress = entry->vehicleProgress;
    car.wantedRotation = curve.GetDirection(progress);
    Vector3 p = curve.GetPosition(progress, true);
    if (rt.settings.alwaysRaycastYPosition) p = rt.GetRaycastedRoadPosition(car, *entry, p);
    car.wantedPosition = p;
    Vector3 aside;
    // The sideways offset goes to the object only; wantedPosition stays on the lane, so pulling
    // over does not disturb the mode decision.
    const float sirenCap = PullOver(id, p, car.wantedRotation, entry->calculationMode, dt, aside);
    if (object) {
      // Cars are root objects: the local pose is the world pose.
      TurnTowards(*object, car.wantedRotation, dt * 15.0f);
      object->SetLocalPosition(p + aside);
    }
    const BlockageType r = rules.CheckBlockage(*lane, progress, entry->calculationMode, 1.0f);
    car.activeBlockage = r;
    entry->lastBlockageReason = r;
    if (progress < 1.0f) {
      float limit = std::min(SpeedLimit(id, *entry, length), sirenCap);
      if (IsBlocked(r)) {
        // A blocked car stops at once instead of braking, and the zero limit keeps it from
        // accelerating below.
        entry->vehicleSpeed = 0.0f;
        limit = 0.0f;
        Honk(car, *entry, dt);
      }
      // The random margin is drawn anew each frame, so speeds waver around the limit: with limit
      // 10 and multiplier 1.2 the threshold lies between 10 and 14.
      if (limit > 0.0f && entry->vehicleSpeed <= limit * car.overspeedMultiplier + Random::Range(-2.0f, 2.0f)) {
        entry->vehicleSpeed += dt * rt.settings.vehicleAcceleration;
      } else {
        entry->vehicleSpeed = std::max(0.0f, entry->vehicleSpeed - dt * rt.settings.vehicleDeceleration);
      }
    } else {
      EndOfLane(id, *entry, *lane);
      // EndOfLane may have moved the car to another lane's list, which makes the old pointers
      // stale.
      lane = &rt.GetLane({car.activeRoadId, car.activeLaneId});
      entry = &lane->activeAiVehicles[static_cast<size_t>(car.activeIdInLane)];
    }
  }

  if (entry->calculationMode == 0) {
    if (AICarHandler* handler = car.carHandler.Get()) {
      const float maxSpeed = rt.settings.vehicleMaxSpeed;
      handler->UpdateEngineAudio(maxSpeed == 0.0f ? 0.0f : Mathf::Clamp01(entry->vehicleSpeed / maxSpeed));
      handler->TrafficAIUpdate();
    }
  }
}

float TrafficDriver::SpeedLimit(int id, const AIVehicleLaneData& entry, float length) const {
  const TrafficRuntimeSettings& s = rt.settings;
  const VehicleTrafficData& car = rt.vehicleObjects[static_cast<size_t>(id)];
  float limit = s.vehicleMaxSpeed;
  if (!rt.carIsPolice[static_cast<size_t>(id)] && (car.driverType == 3 || car.driverType == 13))
    limit += Random::Range(0.0f, 15.0f);
  // Replaces the limit, so the extra speed of types 3 and 13 is lost before a junction. On a 40 m
  // lane at progress 0.75, 10 m remain.
  if (entry.cachedIsJointLaneIntersection) limit = JunctionSpeedLimit(length * (1.0f - entry.vehicleProgress), s);
  return limit;
}

float TrafficDriver::JunctionSpeedLimit(float remaining, const TrafficRuntimeSettings& s) {
  const float start = s.intersectionSlowStartDistance;
  // With start 25, maximum 14 and minimum 4, 15 m remaining gives g = 0.5 and 9 m/s. A start of
  // exactly 5 would divide by zero, so it keeps the maximum speed.
  const float g = start == 5.0f ? 0.0f : Mathf::Clamp01((remaining - start) / (5.0f - start));
  return Mathf::Lerp(s.vehicleMaxSpeed, s.vehicleMinSpeed, g);
}

void TrafficDriver::Honk(VehicleTrafficData& car, AIVehicleLaneData& entry, float dt) {
  // Only blocked cars get here, so the wait runs down only while the car is held up.
  if (entry.timeUntilHornCanBeUsedAgain > 0.0f) {
    entry.timeUntilHornCanBeUsedAgain -= dt;
    return;
  }
  entry.timeUntilHornCanBeUsedAgain = Random::Range(1.0f, 10.0f);
  if (AudioSourceComponent* horn = car.hornAudio.Get()) {
    horn->Source().SetPitch(Random::Range(0.9f, 1.1f));
    horn->SetEnabled(true);
    horn->Source().SetEnabled(true);
    horn->Source().Play();
  }
}

void TrafficDriver::EndOfLane(int id, AIVehicleLaneData& entry, TrafficLaneData& lane) {
  // Drops the overshoot, so a waiting car stands at the lane's end and comes back here every frame
  // until it can go on.
  entry.vehicleProgress = 1.0f;
  if (lane.jointLaneCount < 1) {
    entry.vehicleSpeed = 0.0f;
    return;
  }
  // Every successor must be free, not only the one that will be taken.
  for (const JointLaneData& next : lane.jointLanes) {
    TrafficLaneData& n = rt.GetLane(next);
    // The gap is in metres and is passed as a share of the next lane: 8 m on a 40 m lane is 0.2.
    if (!rules.CanJoinLane(n, entry, rt.settings.distanceBetweenVehicles / LaneBlockage::Length(n), true)) {
      entry.vehicleSpeed = 0.0f;
      return;
    }
  }
  TrafficLaneData& chosen = rt.GetLane(lane.jointLanes[static_cast<size_t>(Random::Range(0, lane.jointLaneCount))]);
  // Speed and mode are copied first, because entry lives in the list that Leave changes.
  const float speed = entry.vehicleSpeed;
  const int mode = entry.calculationMode;
  VehicleTrafficData& car = rt.vehicleObjects[static_cast<size_t>(id)];
  LaneOccupancy::Leave(lane, car, rt.vehicleObjects);
  LaneOccupancy::Join(*rt.activeMapTrafficData, chosen, car, id, 0.0f, speed, mode);
}

float TrafficDriver::PullOver(int id, Vector3 lanePosition, Quaternion laneRotation, int mode, float dt,
                              Vector3& offset) {
  float& amount = rt.sirenYield[static_cast<size_t>(id)];
  bool wants = false;
  if (sirenActive && mode <= 1) {
    const Vector3 toCar{lanePosition.x - sirenPosition.x, 0.0f, lanePosition.z - sirenPosition.z};
    const float along = Vector3::Dot(toCar, sirenForward);
    // Both vectors are flat and sirenForward has unit length, so this is the sideways distance:
    // forward (0, 0, 1) and toCar (3, 0, 20) give along 20 and across 3.
    const float across = std::fabs(Vector3::Cross(sirenForward, toCar).y);
    const Vector3 laneForward = Flat(laneRotation * Vector3::forward());
    // A dot product above 0.5 means headings less than 60 degrees apart, which leaves oncoming and
    // crossing cars alone.
    wants = along > 0.0f && along < rt.settings.sirenYieldDistance && across < rt.settings.sirenYieldLateral &&
            Vector3::Dot(laneForward, sirenForward) > 0.5f;
  }
  // Leaves offset untouched. A car that no longer wants to yield passes this line until its amount
  // is back at 0, so it returns to its lane gradually.
  if (!wants && amount == 0.0f) return Mathf::Infinity;
  amount = Mathf::MoveTowards(amount, wants ? 1.0f : 0.0f, rt.settings.sirenYieldRate * dt);
  const Vector3 kerb = Flat(laneRotation * (rt.settings.kerbOnLeft ? Vector3::left() : Vector3::right()));
  offset = kerb * (rt.settings.sirenYieldKerbOffset * amount);
  // The cap eases in from twice the maximum: with maximum 14 and yield speed 4, amount 0.5 gives
  // 16 and amount 1 gives 4.
  return Mathf::Lerp(rt.settings.vehicleMaxSpeed * 2.0f, rt.settings.sirenYieldSpeed, amount);
}

}  // namespace sv
