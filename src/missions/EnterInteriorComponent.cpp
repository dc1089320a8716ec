#include "missions/EnterInteriorComponent.h"

#include "missions/NewAmbulanceMissionManager.h"

namespace sv {

void EnterInteriorComponent::StartComponent(NewAmbulanceMissionManager* manager) {
  destination = entranceTrigger.Target;
  BaseFPSDesinationComponent::StartComponent(manager);
}

void EnterInteriorComponent::CloseComponent() { HideMarker(); }

void EnterInteriorComponent::CleanUp() {
  HideMarker();
  if (missionManager) missionManager->ChangeReturnToVehicleUI(true);
}

void EnterInteriorComponent::Entered() {
  if (missionManager) missionManager->ChangeReturnToVehicleUI(false);
}

}  // namespace sv
