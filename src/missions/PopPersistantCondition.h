#pragma once
// Drops the newest stay-here condition once it no longer applies, and passes straight on.

#include "missions/MissionComponent.h"

namespace sv {

class PopPersistantCondition : public MissionComponent {
 public:
  PopPersistantCondition() : MissionComponent(ComponentType::PopPersistantCondition) {}
  using MissionComponent::MissionComponent;

  void StartComponent(NewAmbulanceMissionManager* missionManager) override;
};

}  // namespace sv
