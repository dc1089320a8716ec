#include "missions/BaseFPSDesinationComponent.h"

#include "missions/MissionController.h"
#include "missions/MissionTrigger.h"
#include "missions/NewAmbulanceMissionManager.h"
#include "platform/core/GameObject.h"

namespace sv {

void BaseFPSDesinationComponent::StartComponent(NewAmbulanceMissionManager* manager) {
  MissionComponent::StartComponent(manager);
  if (MissionTrigger* zone = destination.Get()) {
    manager->MissionTarget = zone->GetTransform().Position();
    zone->SetMarkerVisible(true);
  }
}

void BaseFPSDesinationComponent::UpdateComponent() {
  const MissionTrigger* zone = destination.Get();
  if (zone && zone->triggered) {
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
