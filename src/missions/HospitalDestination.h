#pragma once
// Drive the patient to the hospital's drop-off zone against the clock; from 2 s into the run every
// crash costs the patient time. Arriving delivers the patient. It has no data of its own.

#include <array>
#include <string_view>

#include "missions/BaseAmbulanceDestinationComponent.h"

namespace sv {

class HospitalDestination : public BaseAmbulanceDestinationComponent {
 public:
  HospitalDestination() : BaseAmbulanceDestinationComponent(ComponentType::HospitalDestination) {}
  using BaseAmbulanceDestinationComponent::BaseAmbulanceDestinationComponent;

  /// The six briefs of the run, one chosen at random.
  static const std::array<std::string_view, 6> Briefs;

  /// The hospital's zone becomes the goal, a brief is drawn and crash damage is armed after 2 s.
  void StartComponent(NewAmbulanceMissionManager* missionManager) override;
  /// The drive; while the player is out of the vehicle the return-to-vehicle controls stay up.
  void UpdateComponent() override;
  /// Arrived: the patient leaves the ambulance and counts as saved.
  void CloseComponent() override;
  /// The job was lost on the way: the patient leaves the ambulance.
  void EmergencyCloseComponent() override;
};

}  // namespace sv
