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
  // Bound to the fire (or spot) built at the place moved by its offset: the offset is in already.
  return place->Position();
}

}  // namespace sv
