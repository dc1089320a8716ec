#pragma once
// Walk back out of the interior the player is in: its door becomes the goal, and reaching it takes the
// player outside with the return-to-vehicle controls back. Follows an EnterInteriorComponent.

#include "missions/BaseFPSDesinationComponent.h"
#include "platform/core/Object.h"

namespace sv {

class InteriorController;

class ExitInteriorComponent : public BaseFPSDesinationComponent {
 public:
  /// The interior the player was in when the step started (else the one the job went into).
  Ref<InteriorController> interior;
  /// The zone just inside that interior's door, the way out; bound with the job (scene).
  Ref<MissionTrigger> exitTrigger;

  ExitInteriorComponent() : BaseFPSDesinationComponent(ComponentType::ExitInterior) {}
  using BaseFPSDesinationComponent::BaseFPSDesinationComponent;

  void StartComponent(NewAmbulanceMissionManager* missionManager) override;
  /// The zone reached, or the player already out through the building's doorway: the step is done.
  void UpdateComponent() override;
  /// Hides the marker, takes the player out and brings the return controls back.
  void CloseComponent() override;
};

}  // namespace sv
