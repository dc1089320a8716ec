/*
 * Sends the player on foot to an authored zone and, when flagged, leaves behind a condition that
 * they stay there.
 */
#include "missions/FPSDestinationComponent.h"

#include "missions/MissionTrigger.h"
#include "missions/NewAmbulanceMissionManager.h"

namespace sv {

void FPSDestinationComponent::StartComponent(NewAmbulanceMissionManager* manager) {
  destination = setDestination.Target;
  BaseFPSDesinationComponent::StartComponent(manager);
}

void FPSDestinationComponent::CloseComponent() {
  if (addPersistantCondition && missionManager) {
    // The condition holds its own reference to the zone, and a zone that no longer exists makes it
    // fail.
    missionManager->AddCondition([zone = destination] { return zone && zone->triggered; });
  }
  BaseFPSDesinationComponent::CloseComponent();
}

}  // namespace sv
