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
  // Only the running step moves the job on: a late notice from a step that already closed (a wreck
  // that bursts twice, a press heard after the step went) must not close the one after it.
  NewAmbulanceMissionManager* manager = missionManager.Get();
  if (manager && manager->ActiveComponent() == this) manager->MoveToComponent(true, -1);
}

NewAmbulanceMissionManager* MissionComponent::ActiveMissionManager() { return activeManager.Get(); }

void MissionComponent::SetActiveMissionManager(NewAmbulanceMissionManager* manager) {
  activeManager = manager;
}

}  // namespace sv
