#pragma once
// Walk to an authored zone; optionally the player has to stay in it while later steps run.

#include "missions/BaseFPSDesinationComponent.h"
#include "missions/PlaceLink.h"

namespace sv {

class FPSDestinationComponent : public BaseFPSDesinationComponent {
 public:
  /// The zone (authored).
  PlaceLink<MissionTrigger> setDestination;
  /// On close, push a condition that holds while the zone stays triggered.
  bool addPersistantCondition = false;

  FPSDestinationComponent() : BaseFPSDesinationComponent(ComponentType::FPSDesination) {}
  using BaseFPSDesinationComponent::BaseFPSDesinationComponent;

  void StartComponent(NewAmbulanceMissionManager* missionManager) override;
  void CloseComponent() override;
};

}  // namespace sv
