#pragma once
// Break something open on foot to free a trapped person: the interact button starts the "Break"
// mini-game, winning it breaks the object, and the break moves the job on.

#include <string>

#include "missions/MissionComponent.h"
#include "missions/PlaceLink.h"

namespace sv {

class PlayerDestructable;

class PlayerDestructableComponent : public MissionComponent {
 public:
  static constexpr const char* DefaultBrief =
      "Reports of a trapped person!\n[c][333333]Free them and deliver medical treatment!";

  /// The brief shown while the step runs (authored).
  std::string missionBrief = DefaultBrief;
  /// The thing to break (authored as its map place).
  PlaceLink<PlayerDestructable> destructable;

  PlayerDestructableComponent() : MissionComponent(ComponentType::PlayerDestructable) {}
  using MissionComponent::MissionComponent;

  /// Shows the brief and the interact button and waits for a press.
  void StartComponent(NewAmbulanceMissionManager* missionManager) override;
  /// Stops waiting and hides the interact button and pointers.
  void CloseComponent() override;
  /// As CloseComponent.
  void EmergencyCloseComponent() override;
  /// Restores the object and stops waiting for it.
  void CleanUp() override;

  /// The player pressed interact: the "Break" mini-game starts, and winning it breaks the object.
  void StartDestruct();

 private:
  void StopWaiting();
};

}  // namespace sv
