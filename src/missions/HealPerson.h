#pragma once
// The treatment step: the player picks the tool the patient needs and uses it; the treatment
// animation plays, pausing for the mini-games, and the job moves on when it ends. This holds the
// step's data; what it does comes with the treatments.

#include <string>

#include "audio/SoundManager.h"
#include "missions/MissionComponent.h"

namespace sv {

class InjuredInfo;

class HealPerson : public MissionComponent {
 public:
  /// The name under which the job lists the patient's InjuredInfo (authored).
  std::string injuredInfoReference;
  /// Found by that name on start.
  InjuredInfo* injuredInfo = nullptr;
  /// The treatment was started on this patient.
  bool healed = false;
  /// The right tool is selected and the use-tool button will start the treatment.
  bool readyToUse = false;
  /// The hint pointer of the needed tool's button, and the word the brief uses (authored default).
  std::string pointerName;
  /// The tool's sound effect (authored default).
  SoundManager::SoundList sound = SoundManager::SoundList::Bandage;

  HealPerson() : MissionComponent(ComponentType::HealPerson) {}
  using MissionComponent::MissionComponent;
};

}  // namespace sv
