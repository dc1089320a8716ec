#pragma once
// What the treatment and transport steps share: the player on foot, the stretcher in the player's
// hands, the active vehicle's behaviour, and where the patient is.

#include "platform/math/Vector3.h"

namespace sv {

class GameState;
class InjuredNPC;
class MissionController;
class NewAmbulanceMissionManager;
class PlayerHandler;
class Scene;
class VehicleHandler;

namespace PatientTransport {

/// The player on foot (active or not), or null.
PlayerHandler* Player(const NewAmbulanceMissionManager& manager);
/// The behaviour of the active vehicle (its rear doors and the patient inside), or null.
VehicleHandler* ActiveVehicle();
/// The scene's shared state.
GameState& State(const NewAmbulanceMissionManager& manager);
/// Takes the player out of whatever it was attached to, keeping where it stands.
void DetachPlayer(PlayerHandler* player);
/// Sets the patient figure's "Laying" flag (nothing for an empty figure).
void SetLaying(InjuredNPC* patient, bool laying);
/// The patient is on the stretcher / inside the ambulance, as the mission controller and the vehicles read it.
void SetPersonIsOnStretcher(bool value);
void SetPersonIsInAmbulance(bool value);

}  // namespace PatientTransport
}  // namespace sv
