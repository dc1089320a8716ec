#pragma once
// Ram a wreck to free the person trapped under it: the step moves on when the wreck bursts.

#include <string>

#include "missions/MissionComponent.h"
#include "missions/PlaceLink.h"

namespace sv {

class AmbulanceDestructable;

class AmbulanceDestructableComponent : public MissionComponent {
 public:
  static constexpr const char* DefaultBrief =
      "Reports of a person trapped under a car!\n[c][333333]This is an emergency! Ram it to free them!";

  /// Authored with the default; the step itself always shows DefaultBrief.
  std::string missionBrief = DefaultBrief;
  /// The wreck (authored as its map place).
  PlaceLink<AmbulanceDestructable> destructable;

  AmbulanceDestructableComponent() : MissionComponent(ComponentType::AmbulanceDestructable) {}
  using MissionComponent::MissionComponent;

  /// Waits for the burst; the brief, the compass and the wreck's floating marker point at it.
  void StartComponent(NewAmbulanceMissionManager* missionManager) override;
  /// Hides the marker.
  void CloseComponent() override;
  /// Restores the wreck, stops waiting and hides the marker.
  void CleanUp() override;
};

}  // namespace sv
