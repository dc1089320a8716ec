/*
 * Drives the treatment from choosing the tool to the end of the animation. While waiting,
 * UpdateComponent sets the hint and readyToUse from the selected tool; the use-tool event calls
 * UseComponentTool, which starts the animation and sets healed. From then on UpdateComponent only
 * waits for the player's animator to stop before moving on. The event subscription has to be
 * dropped on each way out.
 */
#include "missions/HealPerson.h"

#include "medical/QTEManager.h"
#include "missions/AmbulanceMission.h"
#include "missions/InjuredInfo.h"
#include "missions/InjuredNPC.h"
#include "missions/MissionController.h"
#include "missions/MissionNames.h"
#include "missions/NewAmbulanceMissionManager.h"
#include "missions/PatientTransport.h"
#include "platform/core/GameObject.h"
#include "player/PlayerHandler.h"
#include "state/GameState.h"

namespace sv {

namespace {

// Ties a tool to its button's hint name and its sound; a tool missing from the table keeps the
// authored defaults.
struct ToolEntry {
  FPSToolType tool;
  const char* pointerName;
  SoundManager::SoundList sound;
};

// Oxygen has no sound of its own: the syringe's hiss serves.
constexpr ToolEntry kTools[] = {
    {FPSToolType::MED_KIT, "medkit", SoundManager::SoundList::Bandage},
    {FPSToolType::DEFIBRILLATOR, "defibrillator", SoundManager::SoundList::Defibrillator},
    {FPSToolType::SYRINGE, "syringe", SoundManager::SoundList::Syringe},
    {FPSToolType::OXYGEN, "oxygen", SoundManager::SoundList::Syringe},
};

}  // namespace

void HealPerson::StartComponent(NewAmbulanceMissionManager* manager) {
  MissionComponent::StartComponent(manager);
  // Checked before subscribing, so a step that is already done never listens for the tool button.
  if (healed) {
    TriggerNextComponent();
    return;
  }
  manager->OnToolUsed.Subscribe(this, &HealPerson::UseComponentTool);
  injuredInfo = nullptr;
  if (const AmbulanceMission* mission = manager->ActiveMission())
    injuredInfo = dynamic_cast<InjuredInfo*>(mission->FindComponent(injuredInfoReference));
  if (injuredInfo)
    for (const ToolEntry& entry : kTools)
      if (entry.tool == injuredInfo->Tool) {
        pointerName = entry.pointerName;
        sound = entry.sound;
      }
  manager->SetMissionBrief("Use the " + pointerName + ".");
  manager->ChangeReturnToVehicleUI(false);
}

void HealPerson::UpdateComponent() {
  NewAmbulanceMissionManager* manager = missionManager.Get();
  if (!manager || !injuredInfo) return;
  if (healed) {
    const PlayerHandler* player = PatientTransport::Player(*manager);
    // The animator being enabled means the treatment is still playing; with no player there is
    // nothing to wait for and the step ends at once.
    if (player && player->AnimatorEnabled()) return;
    PatientTransport::SetLaying(injuredInfo->Human.Get(), false);
    TriggerNextComponent();
    return;
  }
  const GameState& state = PatientTransport::State(*manager);
  const bool rightTool = state.SelectedTool == injuredInfo->Tool;
  // If a med kit is needed and a syringe is in hand, an open panel points at "medkit" and a closed
  // one at "tools". With the med kit in hand the hint is "use" whether or not the panel is open.
  if (state.IsToolsPanelOpen() || rightTool) {
    MissionController::ShowPointers(rightTool ? std::string_view("use") : std::string_view(pointerName));
    readyToUse = rightTool;
  } else {
    MissionController::ShowPointers("tools");
    readyToUse = false;
  }
}

void HealPerson::UseComponentTool() {
  // Refreshes readyToUse, as the selected tool may have changed since the last frame's update.
  UpdateComponent();
  NewAmbulanceMissionManager* manager = missionManager.Get();
  if (!readyToUse || !manager || !injuredInfo) return;
  PlayerHandler* player = PatientTransport::Player(*manager);
  if (player) {
    if (SoundManager* sounds = SoundManager::Instance)
      sounds->PlaySound(sound, player->GetCameraPosition(), 1.0f, 1.0f, false);
  }
  MissionController::ShowPointers("nothing");
  InjuredNPC* patient = injuredInfo->Human.Get();
  if (player) {
    // The treatment is played beside the patient; the player stays with them until loaded.
    if (patient) player->GetTransform().SetParent(&patient->GetTransform(), true);
    player->TriggerAnimation(std::string(ToolTypeName(injuredInfo->Tool)));
  }
  PatientTransport::SetLaying(patient, true);
  // Switches UpdateComponent over to waiting for the animation; the flag on the patient's info
  // also changes the prompt that InjuredInfo gives.
  healed = true;
  injuredInfo->alreadyHealed = true;
  // Unsubscribed right away, so a second press cannot start the treatment again.
  StopListening();
}

void HealPerson::CloseComponent() { StopListening(); }

void HealPerson::EmergencyCloseComponent() {
  if (NewAmbulanceMissionManager* manager = missionManager.Get()) {
    PlayerHandler* player = PatientTransport::Player(*manager);
    if (player) {
      // The treatment's mini-game goes with it, or its panel would stay up with nothing to resume.
      QTEManager* qte = QTEManager::Instance;
      // Only a mini-game that would resume this player's animation is failed; one started for
      // something else is left running.
      if (qte && qte->QTEComplete.Contains(Delegate<>::Bind(player, &PlayerHandler::ResumeAnimating))) qte->FailQTE();
      player->AnimationComplete();
      player->ResumeAnimating();
    }
    // Undoes the parenting to the patient made when the treatment began.
    PatientTransport::DetachPlayer(player);
  }
  StopListening();
}

void HealPerson::StopListening() {
  if (NewAmbulanceMissionManager* manager = missionManager.Get())
    manager->OnToolUsed.Unsubscribe(this, &HealPerson::UseComponentTool);
}

}  // namespace sv
