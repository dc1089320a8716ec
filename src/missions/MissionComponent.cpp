#include "missions/MissionComponent.h"

#include "missions/NewAmbulanceMissionManager.h"

namespace sv {

namespace {
Ref<NewAmbulanceMissionManager> activeManager;
}  // namespace

void MissionComponent::StartComponent(NewAmbulanceMissionManager* manager) {
  missionManager = manager;
  SetActiveMissionManager(manager);
}

void MissionComponent::TriggerNextComponent() {
  if (NewAmbulanceMissionManager* manager = missionManager.Get()) manager->MoveToComponent(true, -1);
}

NewAmbulanceMissionManager* MissionComponent::ActiveMissionManager() { return activeManager.Get(); }

void MissionComponent::SetActiveMissionManager(NewAmbulanceMissionManager* manager) {
  activeManager = manager;
}

}  // namespace sv
