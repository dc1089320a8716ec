#include "missions/StretcherObstacles.h"

#include "platform/core/Transform.h"

namespace sv {

void StretcherObstacles::StartComponent(NewAmbulanceMissionManager* manager) {
  MissionComponent::StartComponent(manager);
  TriggerNextComponent();
}

std::optional<Vector3> StretcherObstacles::PositionOf(const Obstacle& entry) {
  const Transform* place = entry.obstacle.Get();
  if (!place) return std::nullopt;
  return place->TransformPoint(entry.offset);
}

}  // namespace sv
