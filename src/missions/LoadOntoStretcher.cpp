/*
 * Moves the patient from the scene to the stretcher by hiding one figure and showing another with
 * the same person index. StartComponent listens for tool presses and looks up the patient,
 * UpdateComponent notes whether the stretcher is in hand, and UseStretcher acts on a press
 * according to that note. Closing the step, normally or in an emergency, ends the listening.
 */
#include "missions/LoadOntoStretcher.h"

#include "missions/AmbulanceMission.h"
#include "missions/InjuredInfo.h"
#include "missions/InjuredNPC.h"
#include "missions/MissionController.h"
#include "missions/NewAmbulanceMissionManager.h"
#include "missions/PatientTransport.h"
#include "missions/WheeledStretcher.h"
#include "platform/core/GameObject.h"
#include "player/PlayerHandler.h"
#include "state/GameState.h"

namespace sv {

void LoadOntoStretcher::StartComponent(NewAmbulanceMissionManager* manager) {
  MissionComponent::StartComponent(manager);
  manager->OnToolUsed.Subscribe(this, &LoadOntoStretcher::UseStretcher);
  // Cleared first, so a reference that is not found leaves null and not the patient of an earlier
  // start.
  injuredInfo = nullptr;
  if (const AmbulanceMission* mission = manager->ActiveMission())
    injuredInfo = dynamic_cast<InjuredInfo*>(mission->FindComponent(injuredInfoReference));
  if (MissionController* controller = MissionController::Instance) controller->forceNoHeartBeat = false;
  if (onStretcher) {
    // Already loaded: the next step writes its own brief, which stays.
    TriggerNextComponent();
    return;
  }
  if (WheeledStretcher* stretcher = WheeledStretcher::Instance) stretcher->HideHumans();
  manager->SetMissionBrief("Load them onto the stretcher.");
}

void LoadOntoStretcher::UpdateComponent() {
  const NewAmbulanceMissionManager* manager = missionManager.Get();
  if (!manager) return;
  const GameState& state = PatientTransport::State(*manager);
  const bool stretcherInHand = state.SelectedTool == FPSToolType::STRETCHER;
  if (!state.IsToolsPanelOpen() && !stretcherInHand) {
    MissionController::ShowPointers("tools");
  } else {
    MissionController::ShowPointers(stretcherInHand ? "use" : "stretcher");
  }
  // Presses count only once an update has seen the stretcher selected.
  readyToUse = stretcherInHand;
}

void LoadOntoStretcher::UseStretcher() {
  NewAmbulanceMissionManager* manager = missionManager.Get();
  if (!readyToUse || !manager) return;
  PlayerHandler* player = PatientTransport::Player(*manager);
  PatientTransport::DetachPlayer(player);
  MissionController::ShowPointers("none");
  InjuredNPC* patient = injuredInfo ? injuredInfo->Human.Get() : nullptr;
  // Without a patient figure the swap is skipped, but the step still completes.
  if (patient) {
    patient->GetGameObject().SetActive(false);
    if (WheeledStretcher* stretcher = WheeledStretcher::Instance) stretcher->ShowHumanById(patient->injuredPersonIndex);
  }
  if (player) {
    Transform& t = player->GetTransform();
    // Only the pitch is replaced; the player keeps their heading and roll.
    const Vector3 euler = t.LocalEulerAngles();
    t.SetLocalEulerAngles({LookDownDegrees, euler.y, euler.z});
  }
  TriggerNextComponent();
  onStretcher = true;
  PatientTransport::SetPersonIsOnStretcher(true);
}

void LoadOntoStretcher::CloseComponent() { StopListening(); }

void LoadOntoStretcher::EmergencyCloseComponent() {
  if (NewAmbulanceMissionManager* manager = missionManager.Get()) {
    PatientTransport::DetachPlayer(PatientTransport::Player(*manager));
    StopListening();
    manager->ChangeReturnToVehicleUI(true);
  }
}

// If the step never started, injuredInfo is still null and nothing is touched.
void LoadOntoStretcher::CleanUp() {
  if (InjuredNPC* patient = injuredInfo ? injuredInfo->Human.Get() : nullptr) patient->GetGameObject().SetActive(true);
}

void LoadOntoStretcher::StopListening() {
  if (NewAmbulanceMissionManager* manager = missionManager.Get())
    manager->OnToolUsed.Unsubscribe(this, &LoadOntoStretcher::UseStretcher);
}

}  // namespace sv
