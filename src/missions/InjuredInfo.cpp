/*
 * Holds a patient's data for other steps to look up, so as a step it moves on as soon as it
 * starts. GetHealPrompt picks the instruction from the needed tool, or a waiting text once
 * treated.
 */
#include "missions/InjuredInfo.h"

#include "missions/MissionController.h"

namespace sv {

void InjuredInfo::StartComponent(NewAmbulanceMissionManager* manager) {
  MissionComponent::StartComponent(manager);
  TriggerNextComponent();
}

std::string InjuredInfo::GetHealPrompt() const {
  if (alreadyHealed) return "Stay in the zone near the person in need!";
  const std::string stand = "Stand in the zone near the person in need.\n[c][333333]";
  switch (Tool) {
    case FPSToolType::MED_KIT: return stand + "Then grab the [FF0000]Med Kit[-] to recover them.";
    case FPSToolType::DEFIBRILLATOR:
      // Asking for this prompt also changes shared state: it forces the missing pulse the text
      // speaks of. After treatment the early return above keeps it from being set again.
      if (MissionController::Instance) MissionController::Instance->forceNoHeartBeat = true;
      return stand + "No pulse! Revive them with your [FF0000]Defibrillator[-].";
    case FPSToolType::SYRINGE: return stand + "Allergic reaction! Use the epinephrine [FF0000]Syringe[-].";
    case FPSToolType::OXYGEN: return stand + "Trouble breathing! Use the [FF0000]Oxygen Mask[-].";
    default: break;
  }
  return stand + "Heal the person!";
}

}  // namespace sv
