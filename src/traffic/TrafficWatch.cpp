/*
 * Runs two clocks per car, indexed by vehicle id, from the runtime's car and lane records. Update
 * advances or resets them and keeps the longest stop and the count of failed checks; Summary turns
 * these into the line OnDestroy logs.
 */
#include "traffic/TrafficWatch.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "traffic/LaneBlockage.h"
#include "traffic/TrafficLaneManagerRuntime.h"

namespace sv {

void TrafficWatch::Update() {
  TrafficLaneManagerRuntime* traffic = TrafficLaneManagerRuntime::instance;
  if (!traffic || !traffic->isInitialisationDone || !traffic->activeMapTrafficData) return;
  cars = traffic->vehicleObjectsCount;
  // Resizing keeps the running clocks; a car added later starts both at zero.
  standing.resize(static_cast<size_t>(cars), 0.0f);
  sinceMove.resize(static_cast<size_t>(cars), 0.0f);
  const float dt = Time::DeltaTime();
  for (int id = 0; id < cars; ++id) {
    const VehicleTrafficData& car = traffic->vehicleObjects[static_cast<size_t>(id)];
    const AIVehicleLaneData& entry = traffic->GetLane({car.activeRoadId, car.activeLaneId})
                                         .activeAiVehicles[static_cast<size_t>(car.activeIdInLane)];
    const size_t i = static_cast<size_t>(id);
    // A car off the road counts as moving, whatever its lane entry says.
    const bool moving = entry.vehicleSpeed > 0.0f || !car.isOnRoad;
    sinceMove[i] = moving ? 0.0f : sinceMove[i] + dt;
    // Blocked, or at the end of its lane waiting for room on the next: a reason to stand.
    const bool reason = IsBlocked(car.activeBlockage) || entry.vehicleProgress >= 1.0f;
    standing[i] = moving || reason ? 0.0f : standing[i] + dt;
    longestUnexplained = std::max(longestUnexplained, standing[i]);
  }
  // An empty result means the rules hold. Frames that returned early above do not count towards
  // the sixty.
  if (++frames % 60 == 0 && !traffic->CheckOccupancyInvariants().empty()) ++broken;
}

int TrafficWatch::RecentlyMoved() const {
  // A car that has never moved also counts until its clock reaches 60 s.
  return static_cast<int>(std::count_if(sinceMove.begin(), sinceMove.end(), [](float s) { return s < 60.0f; }));
}

std::string TrafficWatch::Summary() const {
  char line[200];
  std::snprintf(line, sizeof line,
                "traffic: %d cars, %d moved in the last minute, longest stop with nothing in the way %.1f s, "
                "%d broken occupancy checks",
                cars, RecentlyMoved(), static_cast<double>(longestUnexplained), broken);
  return line;
}

void TrafficWatch::OnDestroy() {
  if (cars > 0) Log::Info(Summary());
}

}  // namespace sv
