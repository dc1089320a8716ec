/*
 * Keeps a line of points from the vehicle to the mission target and hands it to the LineRenderer.
 * Update drives everything: it hides the line when a condition for showing it fails, and otherwise
 * either asks RoadRouter for a new way or trims the present one. An empty route also lets Update
 * skip the wait between checks.
 */
#include "missions/RouteLine.h"

#include "maps/MapAtlas.h"
#include "missions/NewAmbulanceMissionManager.h"
#include "missions/RoadRouter.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/LineRenderer.h"
#include "state/GameState.h"
#include "vehicles/VehicleData.h"

namespace sv {

// Defined here because the unique_ptr needs the full RoadRouter type, which the header only
// declares.
RouteLine::RouteLine() = default;
RouteLine::~RouteLine() = default;

void RouteLine::Awake() {
  if (!line) line = GetGameObject().GetComponent<LineRenderer>();
  Hide();
}

// The map id is stored even when no data is found, so the lookup runs once per map change.
const RoadRouter* RouteLine::RouterForMap() {
  const int map = GameState::For(GetScene()).ActiveMapID;
  if (map != routerMap) {
    routerMap = map;
    const MapData* data = MapAtlas::For(GetScene()).Map(map);
    router = data ? std::make_unique<RoadRouter>(data->Roads) : nullptr;
    route.clear();
  }
  return router.get();
}

void RouteLine::Hide() {
  route.clear();
  if (LineRenderer* l = line.Get()) l->SetEnabled(false);
}

void RouteLine::Show() {
  LineRenderer* l = line.Get();
  if (!l) return;
  // Only a copy is raised; route itself stays unlifted for projecting and trimming.
  std::vector<Vector3> points = route;
  for (Vector3& p : points) p.y += height;
  l->SetPositions(std::move(points));
  l->SetEnabled(true);
}

void RouteLine::Update() {
  const NewAmbulanceMissionManager* manager = missionManager.Get();
  const VehicleData* vehicle = manager ? manager->Vehicle() : nullptr;
  const bool driving = GameState::For(GetScene()).IsInVehicleMode;
  if (!manager || !manager->InMission || !manager->MissionTarget || !vehicle || !driving) {
    if (!route.empty()) Hide();
    return;
  }
  sinceCheck += Time::DeltaTime();
  if (!route.empty() && sinceCheck < checkInterval) return;
  sinceCheck = 0.0f;
  const RoadRouter* roads = RouterForMap();
  if (!roads) return;
  const Vector3 at = vehicle->Container->GetTransform().Position();
  const Vector3 target = *manager->MissionTarget;
  const RoadRouter::Projection onRoute = RoadRouter::Project(route, at);
  if (route.empty() || Vector3::Distance(target, routedTarget) > 1.0f || onRoute.distance > leaveDistance) {
    route = roads->Route(at, target);
    routedTarget = target;
  } else if (onRoute.segment > 0 || onRoute.distance > 0.0f) {
    // Behind the ambulance the way is done with.
    route.erase(route.begin(), route.begin() + onRoute.segment);
    // With the vehicle on segment 2, points 0 and 1 are gone and old point 2 becomes its projected
    // position.
    route.front() = onRoute.point;
  }
  if (route.empty()) {
    Hide();
  } else {
    Show();
  }
}

}  // namespace sv
