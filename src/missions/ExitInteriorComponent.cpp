/*
 * Ends when the player reaches the exit zone or is found to be outside already. Both ways go
 * through CloseComponent, which takes the player out and brings the vehicle controls back.
 */
#include "missions/ExitInteriorComponent.h"

#include "missions/MissionTrigger.h"
#include "missions/NewAmbulanceMissionManager.h"
#include "player/InteriorController.h"
#include "player/PlayerHandler.h"

namespace sv {

// When the player is in no interior at this point, the previously set one is kept.
void ExitInteriorComponent::StartComponent(NewAmbulanceMissionManager* manager) {
  if (const PlayerHandler* player = manager ? manager->Player() : nullptr; player && player->interior)
    interior = player->interior;
  destination = exitTrigger;
  BaseFPSDesinationComponent::StartComponent(manager);
}

void ExitInteriorComponent::UpdateComponent() {
  BaseFPSDesinationComponent::UpdateComponent();
  NewAmbulanceMissionManager* manager = missionManager.Get();
  // The base update may just have moved the job on; without this check the test below could
  // trigger a second advance and skip a step.
  if (!manager || manager->ActiveComponent() != this) return;
  // The building's own doorway may have taken the player out before they reached the zone.
  const PlayerHandler* player = manager->Player();
  if (interior && player && !player->interior) TriggerNextComponent();
}

void ExitInteriorComponent::CloseComponent() {
  HideMarker();
  PlayerHandler* player = missionManager ? missionManager->Player() : nullptr;
  if (InteriorController* room = interior.Get(); room && player) room->ExitInterior(*player);
  if (missionManager) missionManager->ChangeReturnToVehicleUI(true);
}

}  // namespace sv
