#include "missions/AmbulanceDestructableComponent.h"

#include "missions/NewAmbulanceMissionManager.h"

namespace sv {

void AmbulanceDestructableComponent::StartComponent(NewAmbulanceMissionManager* manager) {
  MissionComponent::StartComponent(manager);
  manager->SetMissionBrief(DefaultBrief);
}

void AmbulanceDestructableComponent::CloseComponent() {}

void AmbulanceDestructableComponent::CleanUp() {}

}  // namespace sv
