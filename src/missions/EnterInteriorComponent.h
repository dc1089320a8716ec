#pragma once
// Walk in through a building's door: reaching the door zone takes the player inside the interior, and
// the return-to-vehicle controls hide while they are in there.

#include "missions/BaseFPSDesinationComponent.h"
#include "missions/PlaceLink.h"

namespace sv {

class InteriorController;

class EnterInteriorComponent : public BaseFPSDesinationComponent {
 public:
  /// The zone at the door outside (authored).
  PlaceLink<MissionTrigger> entranceTrigger;
  /// The interior behind it (authored).
  PlaceLink<InteriorController> interior;

  EnterInteriorComponent() : BaseFPSDesinationComponent(ComponentType::EnterInterior) {}
  using BaseFPSDesinationComponent::BaseFPSDesinationComponent;

  /// The door zone becomes the goal.
  void StartComponent(NewAmbulanceMissionManager* missionManager) override;
  void CloseComponent() override;
  /// Hides the marker, brings the player out if still inside, and the return controls back.
  void CleanUp() override;
  /// Takes the player inside; hides the return-to-vehicle controls.
  void Entered() override;
};

}  // namespace sv
