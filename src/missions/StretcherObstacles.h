#pragma once
// Data for the walk back to the ambulance: the places the stretcher must keep away from (fires), each
// with its radius. The rear-door step finds it under the name "StretcherObstacles".

#include <optional>
#include <string_view>
#include <vector>

#include "missions/MissionComponent.h"
#include "missions/PlaceLink.h"
#include "platform/math/Vector3.h"

namespace sv {

class Transform;

class StretcherObstacles : public MissionComponent {
 public:
  /// The name the rear-door step looks the entry up by.
  static constexpr std::string_view ReferenceName = "StretcherObstacles";

  struct Obstacle {
    /// Where it is (authored as a map place and an offset in its frame, a fire for instance); bound to
    /// the object standing at that spot.
    PlaceLink<Transform> obstacle;
    Vector3 offset;
    /// The radius the stretcher must keep out of, metres.
    float size = 1.0f;
  };
  std::vector<Obstacle> obstacles;

  StretcherObstacles() : MissionComponent(ComponentType::StretcherObstacles) {}
  using MissionComponent::MissionComponent;

  /// Data only: passes straight on.
  void StartComponent(NewAmbulanceMissionManager* missionManager) override;

  /// Where `entry` stands in the world (the object it is bound to); nothing when that is not in the
  /// scene.
  static std::optional<Vector3> PositionOf(const Obstacle& entry);
};

}  // namespace sv
