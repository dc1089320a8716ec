#pragma once
// A step that waits for the player on foot to walk into a zone. While the player still sits in the
// vehicle the hint points at the get-out button. Entering the zone moves the job on first and then
// calls Entered(), so the next step is already running when Entered() acts.

#include "missions/MissionComponent.h"
#include "platform/core/Object.h"

namespace sv {

class MissionTrigger;

class BaseFPSDesinationComponent : public MissionComponent {
 public:
  /// The zone walked to; chosen by the concrete step before the base start.
  Ref<MissionTrigger> destination;

  using MissionComponent::MissionComponent;

  /// Makes the zone wait for the player's body, points the compass at it and shows its marker.
  void StartComponent(NewAmbulanceMissionManager* missionManager) override;
  /// The get-out hint while driving; on entering the zone, moves on and then calls Entered().
  void UpdateComponent() override;
  /// Hides the marker.
  void CloseComponent() override;
  /// Hides the marker.
  void CleanUp() override;
  virtual void Entered() {}

 protected:
  void HideMarker() const;
};

}  // namespace sv
