/*
 * Runs the stretcher walk to the rear doors of the active vehicle. Starting the step picks the
 * door zone, opens the doors and looks up the patient and the obstacles in the running job. Each
 * frame the base class checks arrival first, and only if this step is still active is the
 * stretcher's bed measured against the obstacles. Closing moves the patient from the stretcher
 * into the ambulance, while CleanUp puts everything away without loading anyone.
 */
#include "missions/BackdoorDestination.h"

#include "missions/AmbulanceMission.h"
#include "missions/InjuredInfo.h"
#include "missions/InjuredNPC.h"
#include "missions/MissionController.h"
#include "missions/MissionTrigger.h"
#include "missions/NewAmbulanceMissionManager.h"
#include "missions/PatientTransport.h"
#include "missions/WheeledStretcher.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "player/PlayerHandler.h"
#include "vehicles/VehicleHandler.h"
#include "vehicles/VehicleManager.h"

namespace sv {

namespace {
void SetRearDoors(bool open) {
  if (VehicleHandler* vehicle = PatientTransport::ActiveVehicle()) vehicle->SetDoorState(open);
}
}  // namespace

void BackdoorDestination::StartComponent(NewAmbulanceMissionManager* manager) {
  // Cleared first, so a zone from an earlier start cannot linger when there is no vehicle manager
  // or the vehicle has no door zone; the base start then simply sets no goal.
  destination.Reset();
  if (VehicleManager* vehicles = VehicleManager::Instance)
    if (Transform* doors = vehicles->GetActiveVehicle().Destination.Get())
      destination = doors->GetGameObject().GetComponent<MissionTrigger>();
  BaseFPSDesinationComponent::StartComponent(manager);
  manager->SetMissionBrief(
      "Bring the patient back to the ambulance.\n[c][333333]Ready to be transported to the hospital.");
  SetRearDoors(true);
  manager->ChangeReturnToVehicleUI(false);
  injuredInfo = nullptr;
  obstacles.clear();
  if (const AmbulanceMission* mission = manager->ActiveMission()) {
    // Stays null when the job has no such name or the entry is of another kind; CloseComponent
    // then loads the stretcher without showing a patient in the vehicle.
    injuredInfo = dynamic_cast<InjuredInfo*>(mission->FindComponent(injuredInfoReference));
    if (const auto* list = dynamic_cast<const StretcherObstacles*>(
            mission->FindComponent(std::string(StretcherObstacles::ReferenceName))))
      obstacles = list->obstacles;
  }
}

void BackdoorDestination::UpdateComponent() {
  BaseFPSDesinationComponent::UpdateComponent();
  // At the doors the stretcher was put away this frame: nothing is left to push into a fire.
  const NewAmbulanceMissionManager* manager = missionManager.Get();
  if (!manager || manager->ActiveComponent() != this) return;
  if (ObstacleTouched())
    if (MissionController* controller = MissionController::Instance) controller->LoseFromFire();
}

bool BackdoorDestination::ObstacleTouched() const {
  const WheeledStretcher* stretcher = WheeledStretcher::Instance;
  if (!stretcher) return false;
  const Vector3 bed = stretcher->BedPosition();
  for (const StretcherObstacles::Obstacle& entry : obstacles) {
    const std::optional<Vector3> at = StretcherObstacles::PositionOf(entry);
    // An obstacle without a position at the moment is skipped and cannot lose the job.
    if (!at) continue;
    // Across the ground: the bed rides at hip height, the fires burn on the ground.
    const Vector3 apart{bed.x - at->x, 0.0f, bed.z - at->z};
    // Strictly less: with the bed at x 3, z 4 and an obstacle at the origin the distance is 5, so
    // a size of 5 is not touched but 5.1 is.
    if (apart.Magnitude() < entry.size) return true;
  }
  return false;
}

void BackdoorDestination::CloseComponent() {
  HideMarker();
  SetRearDoors(false);
  if (VehicleHandler* vehicle = PatientTransport::ActiveVehicle())
    if (const InjuredNPC* patient = injuredInfo ? injuredInfo->Human.Get() : nullptr)
      vehicle->ShowHumanById(patient->injuredPersonIndex);
  // Emptied first: the tool cannot be put down while someone lies on the stretcher.
  if (WheeledStretcher* stretcher = WheeledStretcher::Instance) stretcher->LoadIntoAmbulance();
  // Both flags change together, so the patient is recorded in the ambulance and no longer on the
  // stretcher.
  PatientTransport::SetPersonIsOnStretcher(false);
  PatientTransport::SetPersonIsInAmbulance(true);
}

// Unlike CloseComponent, this shows no patient in the vehicle and leaves the in-ambulance flag as
// it was.
void BackdoorDestination::CleanUp() {
  HideMarker();
  SetRearDoors(false);
  if (WheeledStretcher* stretcher = WheeledStretcher::Instance) stretcher->StowAway();
  PatientTransport::SetPersonIsOnStretcher(false);
}

void BackdoorDestination::Entered() {
  if (NewAmbulanceMissionManager* manager = missionManager.Get()) manager->ChangeReturnToVehicleUI(true);
}

}  // namespace sv
