/*
 * Gives steps access to the player, the active vehicle and the patient flags. Player and scene
 * state are reached through the manager passed in, vehicle and mission controller through their
 * global instances. The setters do nothing when their target is absent.
 */
#include "missions/PatientTransport.h"

#include "missions/InjuredNPC.h"
#include "missions/MissionController.h"
#include "missions/NewAmbulanceMissionManager.h"
#include "people/PeopleLibrary.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "player/PlayerHandler.h"
#include "state/GameState.h"
#include "vehicles/VehicleHandler.h"
#include "vehicles/VehicleManager.h"

namespace sv::PatientTransport {

PlayerHandler* Player(const NewAmbulanceMissionManager& manager) { return manager.Player(); }

// Null covers both a missing vehicle manager and an active record with an empty CarScript.
VehicleHandler* ActiveVehicle() {
  VehicleManager* vehicles = VehicleManager::Instance;
  return vehicles ? vehicles->GetActiveVehicle().CarScript.Get() : nullptr;
}

GameState& State(const NewAmbulanceMissionManager& manager) { return GameState::For(manager.GetScene()); }

void DetachPlayer(PlayerHandler* player) {
  if (player) player->GetTransform().SetParent(nullptr, true);
}

void SetLaying(InjuredNPC* patient, bool laying) {
  if (Animator* figure = patient ? patient->animator.Get() : nullptr) figure->SetBool(PeopleNames::Laying, laying);
}

void SetPersonIsOnStretcher(bool value) {
  if (MissionController* controller = MissionController::Instance) controller->_personIsOnStretcher = value;
}

// The flag is kept in two places, so change it through here to keep them equal. Without a
// controller neither is written, as the scene is found through it.
void SetPersonIsInAmbulance(bool value) {
  MissionController* controller = MissionController::Instance;
  if (!controller) return;
  controller->SetPersonIsInAmbulance(value);
  // The vehicle's crash check reads it there.
  GameState::For(controller->GetScene()).PersonIsInAmbulance = value;
}

}  // namespace sv::PatientTransport
