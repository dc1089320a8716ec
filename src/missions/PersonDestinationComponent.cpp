#include "missions/PersonDestinationComponent.h"

#include "missions/AmbulanceMission.h"
#include "missions/InjuredInfo.h"
#include "missions/MissionController.h"
#include "missions/NewAmbulanceMissionManager.h"

namespace sv {

void PersonDestinationComponent::StartComponent(NewAmbulanceMissionManager* manager) {
  FPSDestinationComponent::StartComponent(manager);
  InjuredInfo = nullptr;
  if (AmbulanceMission* mission = manager->ActiveMission())
    InjuredInfo = dynamic_cast<sv::InjuredInfo*>(mission->FindComponent(injuredInfoReference));
  if (InjuredInfo) manager->SetMissionBrief(InjuredInfo->GetHealPrompt());
}

void PersonDestinationComponent::UpdateComponent() {
  // The walk-to update may already have moved the job on; the brief is still rewritten this frame,
  // so the heal prompt stays up while the treatment runs.
  FPSDestinationComponent::UpdateComponent();
  if (InjuredInfo && missionManager) missionManager->SetMissionBrief(InjuredInfo->GetHealPrompt());
}

void PersonDestinationComponent::CloseComponent() {
  FPSDestinationComponent::CloseComponent();
  if (MissionController::Instance) MissionController::Instance->forceNoHeartBeat = false;
}

}  // namespace sv
