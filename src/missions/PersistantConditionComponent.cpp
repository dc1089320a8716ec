/*
 * Tests a step's goal on each update and can leave that same test with the manager on closing.
 */
#include "missions/PersistantConditionComponent.h"

#include "missions/NewAmbulanceMissionManager.h"

namespace sv {

void PersistantConditionComponent::StartComponent(NewAmbulanceMissionManager* manager) {
  MissionComponent::StartComponent(manager);
}

void PersistantConditionComponent::UpdateComponent() {
  if (Condition()) ConditionMet();
}

void PersistantConditionComponent::CloseComponent() {
  // The lambda holds this step's pointer, so the step must outlive its stack entry; StartMission
  // clears the stack before replacing the job.
  if (persistantCondition && missionManager) missionManager->AddCondition([this] { return Condition(); });
}

bool PersistantConditionComponent::Condition() { return true; }

void PersistantConditionComponent::ConditionMet() {}

}  // namespace sv
