#pragma once
// Walk back out of the interior the player is in: its door becomes the goal, and reaching it takes the
// player outside with the return-to-vehicle controls back. Follows an EnterInteriorComponent.

#include "missions/BaseFPSDesinationComponent.h"
#include "platform/core/Object.h"

namespace sv {

class InteriorController;

class ExitInteriorComponent : public BaseFPSDesinationComponent {
 public:
  /// The interior the player was in when the step started.
  Ref<InteriorController> interior;

  ExitInteriorComponent() : BaseFPSDesinationComponent(ComponentType::ExitInterior) {}
  using BaseFPSDesinationComponent::BaseFPSDesinationComponent;

  void StartComponent(NewAmbulanceMissionManager* missionManager) override;
  /// Hides the marker, takes the player out and brings the return controls back.
  void CloseComponent() override;
};

}  // namespace sv
