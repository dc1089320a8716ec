#pragma once
// A step that can leave a stay-here condition behind: when it closes with `persistantCondition` set, the
// job driver keeps checking its Condition() while later steps run, and sends the job back to this step
// when it stops holding.

#include "missions/MissionComponent.h"

namespace sv {

class PersistantConditionComponent : public MissionComponent {
 public:
  /// Push Condition() onto the driver's condition stack on close (authored).
  bool persistantCondition = false;

  using MissionComponent::MissionComponent;

  void StartComponent(NewAmbulanceMissionManager* missionManager) override;
  /// ConditionMet() once Condition() holds.
  void UpdateComponent() override;
  /// Pushes Condition() when `persistantCondition` is set; its jump index is this step.
  void CloseComponent() override;
  /// True: the step's goal is reached (and, when pushed, still holds).
  virtual bool Condition();
  virtual void ConditionMet();
};

}  // namespace sv
