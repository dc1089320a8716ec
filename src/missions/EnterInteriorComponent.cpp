/*
 * Takes the player through a building's door once the base class sees the door zone triggered. The
 * actual entry happens in Entered(), after the step has already closed, and CleanUp reverses it if
 * the player is still inside.
 */
#include "missions/EnterInteriorComponent.h"

#include "missions/MissionTrigger.h"
#include "missions/NewAmbulanceMissionManager.h"
#include "player/InteriorController.h"
#include "player/PlayerHandler.h"

namespace sv {

void EnterInteriorComponent::StartComponent(NewAmbulanceMissionManager* manager) {
  destination = entranceTrigger.Target;
  BaseFPSDesinationComponent::StartComponent(manager);
}

// Leaves the player where they are: the way in is handled by Entered(), the way out by CleanUp.
void EnterInteriorComponent::CloseComponent() { HideMarker(); }

void EnterInteriorComponent::CleanUp() {
  HideMarker();
  PlayerHandler* player = missionManager ? missionManager->Player() : nullptr;
  // The player is taken out only while they are in some interior, so cleaning up after they have
  // left moves nobody.
  if (InteriorController* room = interior.Get(); room && player && player->interior) room->ExitInterior(*player);
  if (missionManager) missionManager->ChangeReturnToVehicleUI(true);
}

void EnterInteriorComponent::Entered() {
  PlayerHandler* player = missionManager ? missionManager->Player() : nullptr;
  // The building's own doorway may already be taking the player in; the zone stands at that door.
  if (InteriorController* room = interior.Get(); room && player && !room->originTrigger)
    if (MissionTrigger* door = entranceTrigger.Get()) room->EnterInterior(*player, door->GetTransform());
  if (missionManager) missionManager->ChangeReturnToVehicleUI(false);
}

}  // namespace sv
