#pragma once
// Drive to the scene: the zone is the authored one, the brief says what kind of emergency waits there,
// and the job's time limit is scaled for the distance and the player's recent record.

#include "missions/BaseAmbulanceDestinationComponent.h"
#include "missions/PlaceLink.h"

namespace sv {

class AmbulanceDestinationComponent : public BaseAmbulanceDestinationComponent {
 public:
  /// The scene's zone (authored).
  PlaceLink<MissionTrigger> setDestination;

  AmbulanceDestinationComponent() : BaseAmbulanceDestinationComponent(ComponentType::AmbulanceDestination) {}
  using BaseAmbulanceDestinationComponent::BaseAmbulanceDestinationComponent;

  /// Chooses the zone, runs the drive-to start, writes the brief and scales the job's duration. Runs
  /// again (and scales again) each time a failed condition sends the job back here.
  void StartComponent(NewAmbulanceMissionManager* missionManager) override;

  /// The time limit for a scene `distance` metres away: up to 50 % more from 300 m to 800 m, times
  /// 1 - 0.5 x min(inRow / 5, 1) after a completed job, else times 1.5 (a first job or one after a
  /// failure). Seconds.
  static float ScaledDuration(float duration, float distance, bool previousMissionCompleted,
                              int missionsCompletedInRow);
};

}  // namespace sv
