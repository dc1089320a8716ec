#pragma once
// The treatment step: the player picks the tool the patient needs and uses it; the treatment
// animation plays, pausing for the mini-games, and the job moves on when it ends. The hint pointers
// lead the way: to the tools button while the wrong tool is in hand, to the needed tool in the open
// panel, to the use-tool button once it is in hand.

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

  /// Passes straight on when already healed; otherwise waits for the use-tool button with the brief
  /// "Use the <tool>." and the return-to-vehicle controls hidden.
  void StartComponent(NewAmbulanceMissionManager* missionManager) override;
  /// Before the treatment: the pointers and readyToUse. During it: moves on once the animation ended.
  void UpdateComponent() override;
  void CloseComponent() override;
  /// The job was lost mid-treatment: the animation is stopped and the player let go of the patient.
  void EmergencyCloseComponent() override;
  /// One press of the use-tool button: with the right tool in hand the treatment starts.
  void UseComponentTool();

 private:
  void StopListening();
};

}  // namespace sv
