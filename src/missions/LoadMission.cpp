/*
 * Switches the scene set-up on at the start and off at clean-up; with no object set, the job still
 * moves on.
 */
#include "missions/LoadMission.h"

#include "platform/core/GameObject.h"

namespace sv {

void LoadMission::StartComponent(NewAmbulanceMissionManager* manager) {
  MissionComponent::StartComponent(manager);
  if (GameObject* object = missionObject.Get()) object->SetActive(true);
  TriggerNextComponent();
}

void LoadMission::CleanUp() {
  if (GameObject* object = missionObject.Get()) object->SetActive(false);
}

}  // namespace sv
