#pragma once
// Wheel the patient to the ambulance's rear doors, keeping the stretcher away from the obstacles (fires).
// The doors stand open meanwhile; at the doors the patient goes inside, the stretcher is put away and
// the player is back at the wheel. Pushing the stretcher into an obstacle's radius fails the job.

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

  /// The rear-door zone of the active vehicle becomes the goal; the doors open.
  void StartComponent(NewAmbulanceMissionManager* missionManager) override;
  /// The walk to the doors, then the obstacles: the stretcher's bed within one's `size` (measured
  /// across the ground) loses the job to the fire rule.
  void UpdateComponent() override;
  /// At the doors: the patient is put inside the ambulance and the player at the wheel.
  void CloseComponent() override;
  /// The doors close and the stretcher is put away empty.
  void CleanUp() override;
  /// The return-to-vehicle controls come back.
  void Entered() override;

 private:
  bool ObstacleTouched() const;
};

}  // namespace sv
