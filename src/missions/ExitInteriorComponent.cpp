#include "missions/ExitInteriorComponent.h"

#include "missions/NewAmbulanceMissionManager.h"

namespace sv {

void ExitInteriorComponent::StartComponent(NewAmbulanceMissionManager* manager) {
  BaseFPSDesinationComponent::StartComponent(manager);
}

void ExitInteriorComponent::CloseComponent() {
  HideMarker();
  if (missionManager) missionManager->ChangeReturnToVehicleUI(true);
}

}  // namespace sv
