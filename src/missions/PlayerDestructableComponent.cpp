#include "missions/PlayerDestructableComponent.h"

#include "missions/MissionController.h"
#include "missions/NewAmbulanceMissionManager.h"

namespace sv {

void PlayerDestructableComponent::StartComponent(NewAmbulanceMissionManager* manager) {
  MissionComponent::StartComponent(manager);
  manager->SetMissionBrief(missionBrief);
  MissionController::ShowPointers("interact");
}

void PlayerDestructableComponent::CloseComponent() { MissionController::ShowPointers("nothing"); }

void PlayerDestructableComponent::EmergencyCloseComponent() { MissionController::ShowPointers("nothing"); }

void PlayerDestructableComponent::CleanUp() {}

}  // namespace sv
