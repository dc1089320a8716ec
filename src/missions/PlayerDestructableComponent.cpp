/*
 * Runs the step as a chain of subscriptions: the interact press calls StartDestruct, the
 * mini-game's completion calls Explode on the target, and the target's OnDestroyed calls
 * TriggerNextComponent. StopWaiting takes down the first and last links for both kinds of close.
 * The middle link is dealt with only in the emergency close, by failing the mini-game.
 */
#include "missions/PlayerDestructableComponent.h"

#include "jobtargets/PlayerDestructable.h"
#include "medical/QTEManager.h"
#include "missions/MissionController.h"
#include "missions/NewAmbulanceMissionManager.h"
#include "platform/core/GameObject.h"

namespace sv {

namespace {
// Builds an equal delegate on each call, so the one given to -= matches the one added with +=
// without being stored.
Delegate<> Advance(MissionComponent* step) {
  return Delegate<>::Bind(step, &MissionComponent::TriggerNextComponent);
}
void SetInteractButton(bool shown) {
  if (MissionController* controller = MissionController::Instance)
    if (GameObject* button = controller->InteractButton.Get()) button->SetActive(shown);
}
}  // namespace

void PlayerDestructableComponent::StartComponent(NewAmbulanceMissionManager* manager) {
  MissionComponent::StartComponent(manager);
  manager->SetMissionBrief(missionBrief);
  if (PlayerDestructable* target = destructable.Get()) {
    target->OnDestroyed += Advance(this);
    // Read once at the start; RouteLine draws its way to this value.
    manager->MissionTarget = target->GetTransform().Position();
  }
  SetInteractButton(true);
  MissionController::ShowPointers("interact");
  manager->OnInteractUsed.Subscribe(this, &PlayerDestructableComponent::StartDestruct);
}

void PlayerDestructableComponent::StartDestruct() {
  // Unsubscribing first keeps a second press from starting the mini-game again.
  if (missionManager)
    missionManager->OnInteractUsed.Unsubscribe(this, &PlayerDestructableComponent::StartDestruct);
  SetInteractButton(false);
  MissionController::ShowPointers("nothing");
  QTEManager* qte = QTEManager::Instance;
  PlayerDestructable* target = destructable.Get();
  if (!qte || !target) return;
  qte->StartQTE(QTEManager::BreakName);
  // Winning the mini-game breaks the object; its OnDestroyed moves the job on.
  qte->QTEComplete.Subscribe(target, &PlayerDestructable::Explode);
}

void PlayerDestructableComponent::StopWaiting() {
  if (PlayerDestructable* target = destructable.Get()) target->OnDestroyed -= Advance(this);
  if (missionManager)
    missionManager->OnInteractUsed.Unsubscribe(this, &PlayerDestructableComponent::StartDestruct);
  SetInteractButton(false);
  MissionController::ShowPointers("nothing");
}

void PlayerDestructableComponent::CloseComponent() { StopWaiting(); }

void PlayerDestructableComponent::EmergencyCloseComponent() {
  StopWaiting();
  // A job lost during the mini-game takes the mini-game with it: winning it later would break the
  // object the clean-up is about to restore.
  QTEManager* qte = QTEManager::Instance;
  PlayerDestructable* target = destructable.Get();
  // The QTEManager is shared, so the mini-game is failed only when this target's Explode is
  // waiting on it.
  if (qte && target && qte->QTEComplete.Contains(Delegate<>::Bind(target, &PlayerDestructable::Explode)))
    qte->FailQTE();
}

void PlayerDestructableComponent::CleanUp() {
  PlayerDestructable* target = destructable.Get();
  if (!target) return;
  target->CleanUp();
  // Dropped here too, so a clean-up with no close before it leaves no listener on the restored
  // object.
  target->OnDestroyed -= Advance(this);
}

}  // namespace sv
