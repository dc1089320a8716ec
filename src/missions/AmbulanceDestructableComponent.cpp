/*
 * Waits for a wreck's destroyed event to move the job on. StartComponent subscribes and shows the
 * marker; CloseComponent hides just the marker, and the subscription stays until CleanUp.
 */
#include "missions/AmbulanceDestructableComponent.h"

#include "jobtargets/AmbulanceDestructable.h"
#include "missions/NewAmbulanceMissionManager.h"
#include "platform/core/GameObject.h"

namespace sv {

namespace {
// Used for both subscribing and unsubscribing: the same step and method are bound each time, so
// the removal names the same target as the addition.
Delegate<> Advance(MissionComponent* step) {
  return Delegate<>::Bind(step, &MissionComponent::TriggerNextComponent);
}
void SetPointer(AmbulanceDestructable* wreck, bool shown) {
  if (GameObject* pointer = wreck ? wreck->pointer.Get() : nullptr) pointer->SetActive(shown);
}
}  // namespace

void AmbulanceDestructableComponent::StartComponent(NewAmbulanceMissionManager* manager) {
  MissionComponent::StartComponent(manager);
  // The fixed text, whatever the field holds.
  manager->SetMissionBrief(DefaultBrief);
  AmbulanceDestructable* wreck = destructable.Get();
  // With no wreck the brief is still shown, but there is no target or event to set up.
  if (!wreck) return;
  wreck->OnDestroyed += Advance(this);
  manager->MissionTarget = wreck->GetTransform().Position();
  SetPointer(wreck, true);
}

void AmbulanceDestructableComponent::CloseComponent() { SetPointer(destructable.Get(), false); }

void AmbulanceDestructableComponent::CleanUp() {
  AmbulanceDestructable* wreck = destructable.Get();
  if (!wreck) return;
  wreck->CleanUp();
  wreck->OnDestroyed -= Advance(this);
  SetPointer(wreck, false);
}

}  // namespace sv
