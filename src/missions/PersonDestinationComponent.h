#pragma once
// Walk to the injured person. The brief tells the player what the patient needs; once the treatment
// step has healed them the job moves on as soon as the player is within 3 m. With the proximity
// condition set, walking 3 m or more away before it is dropped sends the job back here.

#include <string>

#include "missions/FPSDestinationComponent.h"

namespace sv {

class InjuredInfo;

class PersonDestinationComponent : public FPSDestinationComponent {
 public:
  /// The name under which the job lists this patient's InjuredInfo (authored).
  std::string injuredInfoReference;
  /// Found by that name on start.
  sv::InjuredInfo* InjuredInfo = nullptr;
  /// On close, push a condition that holds while the player stays within `ProximityMetres`.
  bool addPersistantProximityCondition = false;

  static constexpr float ProximityMetres = 3.0f;

  PersonDestinationComponent() : FPSDestinationComponent(ComponentType::PersonDestination) {}
  using FPSDestinationComponent::FPSDestinationComponent;

  /// The walk-to start at the authored zone; finds the patient and shows the heal prompt.
  void StartComponent(NewAmbulanceMissionManager* missionManager) override;
  /// The walk-to update, then the brief ("Exit the vehicle" while driving) and the healed check.
  void UpdateComponent() override;
  /// Pushes the proximity condition when flagged, then the walk-to close; the patient shows a pulse.
  void CloseComponent() override;
};

}  // namespace sv
