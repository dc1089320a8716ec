#pragma once
// A step that waits for the ambulance to drive into a zone. Its goal (the Condition) is the zone being
// triggered by the active vehicle's body; on arrival the vehicle brakes and the job moves on. With the
// persistent condition set, leaving the zone later sends the job back here.

#include "missions/PersistantConditionComponent.h"
#include "platform/core/Object.h"

namespace sv {

class MissionTrigger;

class BaseAmbulanceDestinationComponent : public PersistantConditionComponent {
 public:
  /// The zone driven to; chosen by the concrete step before the base start.
  Ref<MissionTrigger> destination;

  using PersistantConditionComponent::PersistantConditionComponent;

  /// Hides the hint pointers, points the compass at the zone and shows its marker.
  void StartComponent(NewAmbulanceMissionManager* missionManager) override;
  /// Makes the zone wait for the active vehicle, then checks arrival.
  void UpdateComponent() override;
  /// Hides the marker, then pushes the stay-in-zone condition when flagged.
  void CloseComponent() override;
  /// Hides the marker.
  void EmergencyCloseComponent() override;
  /// The zone is triggered.
  bool Condition() override;
  /// Brakes the vehicle and moves on.
  void ConditionMet() override;
};

}  // namespace sv
