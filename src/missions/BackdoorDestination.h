#pragma once
// Wheel the patient to the ambulance's rear doors, keeping the stretcher away from the obstacles. This
// holds the step's data; what it does comes with the stretcher.

#include <string>
#include <vector>

#include "missions/BaseFPSDesinationComponent.h"
#include "missions/StretcherObstacles.h"

namespace sv {

class InjuredInfo;

class BackdoorDestination : public BaseFPSDesinationComponent {
 public:
  /// The name under which the job lists the patient's InjuredInfo (authored).
  std::string injuredInfoReference;
  /// Found by that name on start.
  InjuredInfo* injuredInfo = nullptr;
  /// Taken from the job's "StretcherObstacles" entry on start; empty when it has none.
  std::vector<StretcherObstacles::Obstacle> obstacles;

  BackdoorDestination() : BaseFPSDesinationComponent(ComponentType::BackdoorDestination) {}
  using BaseFPSDesinationComponent::BaseFPSDesinationComponent;
};

}  // namespace sv
