#pragma once
// Data for the steps that name it: the patient's figure at the scene and the tool that treats them.
// Its start passes straight on.

#include <string>

#include "missions/MissionComponent.h"
#include "missions/PlaceLink.h"
#include "state/FPSToolType.h"

namespace sv {

class InjuredNPC;

class InjuredInfo : public MissionComponent {
 public:
  /// The figure lying at the scene (authored as the place of one of the job's patients).
  PlaceLink<InjuredNPC> Human;
  /// The tool the patient needs.
  FPSToolType Tool = FPSToolType::MED_KIT;
  /// The treatment was given (set by the treatment step).
  bool alreadyHealed = false;

  InjuredInfo() : MissionComponent(ComponentType::InjuredInfo) {}
  using MissionComponent::MissionComponent;

  void StartComponent(NewAmbulanceMissionManager* missionManager) override;

  /// The brief at the patient: stay in the zone once healed, else what to use on them. Asking for
  /// the defibrillator also tells the mission controller the patient has no pulse.
  std::string GetHealPrompt() const;
};

}  // namespace sv
