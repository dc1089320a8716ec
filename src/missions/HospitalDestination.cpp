/*
 * Drives the patient to the hospital and settles the outcome. The start takes the zone from the
 * manager, shows a random brief and launches the crash-damage routine on the mission controller.
 * Arrival and a lost job both empty the ambulance and clear the in-ambulance flag, but only
 * arrival adds to the people saved.
 */
#include "missions/HospitalDestination.h"

#include "missions/MissionController.h"
#include "missions/MissionTrigger.h"
#include "missions/NewAmbulanceMissionManager.h"
#include "missions/PatientTransport.h"
#include "platform/core/Random.h"
#include "state/GameState.h"
#include "vehicles/VehicleHandler.h"

namespace sv {

const std::array<std::string_view, 6> HospitalDestination::Briefs = {
    "Get to the hospital quick!\n[c][333333]Your patient's vitals are dropping.",
    "Quick back to the hospital!\n[c][333333]The patient needs help before it's too late!",
    "Hurry back to the hospital!\n[c][333333]The patient is in need of urgent medical treatment!",
    "We need to get back to the hospital right now!\n[c][333333]The patient's condition is getting worse!",
    "This patient needs to get to the hospital ASAP!\n[c][333333]We must get there quickly!",
    "We need to return to the hospital immediately!\n[c][333333]The patient's life is on the line!",
};

namespace {
// Hides all the people shown in the vehicle, not one by index, and does nothing without an active
// vehicle.
void PatientOutOfAmbulance() {
  if (VehicleHandler* vehicle = PatientTransport::ActiveVehicle()) vehicle->HideHumans();
}
}  // namespace

void HospitalDestination::StartComponent(NewAmbulanceMissionManager* manager) {
  // Set before the base start, which reads it for the compass target and the marker.
  destination = manager->HospitalDestination();
  BaseAmbulanceDestinationComponent::StartComponent(manager);
  manager->SetMissionBrief(Briefs[static_cast<size_t>(Random::Range(0, static_cast<int>(Briefs.size())))]);
  if (MissionController* controller = MissionController::Instance)
    controller->StartRoutine(controller->SetVehicleDamage());
}

void HospitalDestination::UpdateComponent() {
  BaseAmbulanceDestinationComponent::UpdateComponent();
  NewAmbulanceMissionManager* manager = missionManager.Get();
  // Repeated each frame while the player is on foot, so the controls come back even if something
  // else hid them.
  if (manager && !PatientTransport::State(*manager).IsInVehicleMode) manager->ChangeReturnToVehicleUI(true);
}

void HospitalDestination::CloseComponent() {
  BaseAmbulanceDestinationComponent::CloseComponent();
  PatientOutOfAmbulance();
  // One run counts one person, so a job with two people to save needs two of these steps to close.
  if (NewAmbulanceMissionManager* manager = missionManager.Get()) manager->PeopleSaved += 1;
  PatientTransport::SetPersonIsInAmbulance(false);
}

// The patient is taken out here too, so that neither the figure in the vehicle nor the flag
// carries over into the next job.
void HospitalDestination::EmergencyCloseComponent() {
  BaseAmbulanceDestinationComponent::EmergencyCloseComponent();
  PatientOutOfAmbulance();
  PatientTransport::SetPersonIsInAmbulance(false);
}

}  // namespace sv
