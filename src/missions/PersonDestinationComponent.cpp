#include "missions/PersonDestinationComponent.h"

#include "missions/AmbulanceMission.h"
#include "missions/InjuredInfo.h"
#include "missions/InjuredNPC.h"
#include "missions/MissionController.h"
#include "missions/NewAmbulanceMissionManager.h"
#include "platform/core/GameObject.h"
#include "state/GameState.h"

namespace sv {

void PersonDestinationComponent::StartComponent(NewAmbulanceMissionManager* manager) {
  FPSDestinationComponent::StartComponent(manager);
  InjuredInfo = nullptr;
  if (AmbulanceMission* mission = manager->ActiveMission())
    InjuredInfo = dynamic_cast<sv::InjuredInfo*>(mission->FindComponent(injuredInfoReference));
  if (InjuredInfo) manager->SetMissionBrief(InjuredInfo->GetHealPrompt());
}

namespace {
/// The player (or the vehicle they sit in) is within reach of the patient.
bool NearPatient(const NewAmbulanceMissionManager& manager, const InjuredInfo& patient) {
  const Transform* from = manager.ActiveTransform();
  const InjuredNPC* figure = patient.Human.Get();
  return from && figure &&
         Vector3::Distance(figure->GetTransform().Position(), from->Position()) <
             PersonDestinationComponent::ProximityMetres;
}
}  // namespace

void PersonDestinationComponent::UpdateComponent() {
  // The walk-to update may already have moved the job on; the brief is still rewritten this frame,
  // so the heal prompt stays up while the treatment runs.
  FPSDestinationComponent::UpdateComponent();
  NewAmbulanceMissionManager* manager = missionManager.Get();
  if (!InjuredInfo || !manager) return;
  if (GameState::For(manager->GetScene()).IsInVehicleMode) {
    manager->SetMissionBrief("Exit the vehicle");
  } else if (InjuredInfo->alreadyHealed && NearPatient(*manager, *InjuredInfo)) {
    TriggerNextComponent();
  } else {
    manager->SetMissionBrief(InjuredInfo->GetHealPrompt());
  }
}

void PersonDestinationComponent::CloseComponent() {
  if (addPersistantProximityCondition && missionManager && InjuredInfo) {
    const Ref<NewAmbulanceMissionManager> manager(missionManager);
    sv::InjuredInfo* patient = InjuredInfo;
    missionManager->AddCondition([manager, patient] { return manager && NearPatient(*manager, *patient); });
  }
  FPSDestinationComponent::CloseComponent();
  if (MissionController::Instance) MissionController::Instance->forceNoHeartBeat = false;
}

}  // namespace sv
