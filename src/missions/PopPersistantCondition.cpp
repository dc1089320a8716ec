/*
 * Pops the condition before triggering the next step, so that step starts without it.
 */
#include "missions/PopPersistantCondition.h"

#include "missions/NewAmbulanceMissionManager.h"

namespace sv {

void PopPersistantCondition::StartComponent(NewAmbulanceMissionManager* manager) {
  MissionComponent::StartComponent(manager);
  manager->PopCondition();
  TriggerNextComponent();
}

}  // namespace sv
