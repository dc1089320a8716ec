/*
 * Shared behaviour of the steps that end when the active vehicle reaches a zone. The concrete step
 * sets the destination before calling this start, which aims the compass and shows the marker.
 * Each update hands the vehicle's body to the zone, and the persistent-condition base then works
 * with Condition and ConditionMet.
 */
#include "missions/BaseAmbulanceDestinationComponent.h"

#include "missions/MissionController.h"
#include "missions/MissionTrigger.h"
#include "missions/NewAmbulanceMissionManager.h"
#include "platform/core/GameObject.h"
#include "vehicles/VehicleData.h"
#include "vehicles/VehicleManager.h"

namespace sv {

void BaseAmbulanceDestinationComponent::StartComponent(NewAmbulanceMissionManager* manager) {
  PersistantConditionComponent::StartComponent(manager);
  MissionController::ShowPointers("none");
  if (MissionTrigger* zone = destination.Get()) {
    manager->MissionTarget = zone->GetTransform().Position();
    zone->SetMarkerVisible(true);
  }
}

void BaseAmbulanceDestinationComponent::UpdateComponent() {
  MissionTrigger* zone = destination.Get();
  const VehicleData* vehicle = missionManager ? missionManager->Vehicle() : nullptr;
  // Every frame: the player may have changed vehicles since the step started.
  if (zone && vehicle) zone->searchBody = vehicle->SelfRigidbody;
  PersistantConditionComponent::UpdateComponent();
}

void BaseAmbulanceDestinationComponent::CloseComponent() {
  if (MissionTrigger* zone = destination.Get()) zone->SetMarkerVisible(false);
  PersistantConditionComponent::CloseComponent();
}

// Does not go through CloseComponent, so no stay-in-zone condition is pushed when the job ends
// early.
void BaseAmbulanceDestinationComponent::EmergencyCloseComponent() {
  if (MissionTrigger* zone = destination.Get()) zone->SetMarkerVisible(false);
}

bool BaseAmbulanceDestinationComponent::Condition() {
  const MissionTrigger* zone = destination.Get();
  // A missing zone counts as not reached, so the step keeps waiting.
  return zone && zone->triggered;
}

void BaseAmbulanceDestinationComponent::ConditionMet() {
  if (VehicleManager* vehicles = VehicleManager::Instance) vehicles->BrakeCar();
  TriggerNextComponent();
}

}  // namespace sv
