/*
 * Shared behaviour of the steps that end when the player's own body enters a zone. The concrete
 * step sets the destination first; the start then hands the player's body to the zone, and every
 * update polls whether the zone was triggered.
 */
#include "missions/BaseFPSDesinationComponent.h"

#include "missions/MissionController.h"
#include "missions/MissionTrigger.h"
#include "missions/NewAmbulanceMissionManager.h"
#include "platform/core/GameObject.h"
#include "player/PlayerHandler.h"
#include "state/GameState.h"

namespace sv {

void BaseFPSDesinationComponent::StartComponent(NewAmbulanceMissionManager* manager) {
  MissionComponent::StartComponent(manager);
  if (MissionTrigger* zone = destination.Get()) {
    if (const PlayerHandler* player = manager->Player()) zone->searchBody = player->SelfRigidbody;
    manager->MissionTarget = zone->GetTransform().Position();
    zone->SetMarkerVisible(true);
  }
}

void BaseFPSDesinationComponent::UpdateComponent() {
  // Still behind the wheel: the hint points at the get-out button.
  if (missionManager)
    MissionController::ShowPointers(GameState::For(missionManager->GetScene()).IsInVehicleMode ? "out"
                                                                                               : "none");
  const MissionTrigger* zone = destination.Get();
  if (zone && zone->triggered) {
    // Moving on can close this step and start the next one, so whatever Entered() sets is applied
    // after the next step's start and overrides it.
    TriggerNextComponent();
    Entered();
  }
}

void BaseFPSDesinationComponent::CloseComponent() { HideMarker(); }

void BaseFPSDesinationComponent::CleanUp() { HideMarker(); }

void BaseFPSDesinationComponent::HideMarker() const {
  if (MissionTrigger* zone = destination.Get()) zone->SetMarkerVisible(false);
}

}  // namespace sv
