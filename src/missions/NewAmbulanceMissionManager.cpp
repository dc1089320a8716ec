/*
 * Drives a job as a list of steps that call back into the manager. SetActiveMap, Start or
 * PrepareMission fills the shuffled set order, PrepareMission takes a template job from it, and
 * StartMission copies that template. MoveToComponent then closes and starts steps until
 * CompleteMission or Lose clears InMission. Update works only while InMission holds: it checks the
 * conditions left by closed steps, updates the active step, then refreshes the compass and the
 * counter. It reads InMission again after each call that may end the job.
 */
#include "missions/NewAmbulanceMissionManager.h"

#include <cmath>

#include "missions/MissionController.h"
#include "missions/MissionInfo.h"
#include "missions/MissionSet.h"
#include "missions/MissionTrigger.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITweener.h"
#include "player/PlayerHandler.h"
#include "screens/IngameMessageManager.h"
#include "state/GameState.h"
#include "vehicles/VehicleManager.h"

namespace sv {

// The array size is fixed in the header, so adding a text means changing it there too;
// CompleteMission's random pick follows size().
const std::array<std::string_view, 5> NewAmbulanceMissionManager::CompletedTexts = {
    "Mission completed! You saved the patient!",
    "Nice work, the patient is now in hospital care.",
    "Great job! You've saved the patient.",
    "Nice driving! Patient successfully arrived at hospital.",
    "Job completed! The patient has arrived at the hospital.",
};

// MoveToComponent takes the null past the last step as the sign that the job is complete.
MissionComponent* NewAmbulanceMissionManager::ActiveComponent() const {
  return activeMission ? activeMission->Item(activeComponentIndex) : nullptr;
}

MissionInfo* NewAmbulanceMissionManager::ActiveMissionInfo() const {
  return activeMission ? activeMission->missionInfo : nullptr;
}

void NewAmbulanceMissionManager::SetMissionBrief(std::string_view text) {
  brief = text;
  if (UILabel* label = MissionBriefLabel.Get()) label->SetText(text);
}

// GetActiveVehicle returns a reference, so a missing vehicle shows only as an empty Container. A
// non-null result therefore has a Container that callers may dereference.
VehicleData* NewAmbulanceMissionManager::Vehicle() const {
  VehicleManager* vehicles = VehicleManager::Instance;
  if (!vehicles) return nullptr;
  VehicleData& vehicle = vehicles->GetActiveVehicle();
  return vehicle.Container ? &vehicle : nullptr;
}

// In vehicle mode there is no fallback to the player on foot: without a vehicle the result is null
// and Update leaves the compass alone.
Transform* NewAmbulanceMissionManager::ActiveTransform() const {
  if (GameState::For(GetScene()).IsInVehicleMode) {
    const VehicleData* vehicle = Vehicle();
    return vehicle ? &vehicle->Container->GetTransform() : nullptr;
  }
  return player ? &player->GetTransform() : nullptr;
}

MissionTrigger* NewAmbulanceMissionManager::HospitalDestination() const {
  const Transform* from = ActiveTransform();
  MissionTrigger* best = nullptr;
  float bestDistance = 0.0f;
  // Without a position to measure from, each distance is 0 and the strict comparison keeps the
  // first zone that exists. With distances 40, 25 and 25 the second zone wins.
  for (const Ref<MissionTrigger>& zone : hospitalDestinations) {
    if (!zone) continue;
    const float d = from ? Vector3::Distance(zone->GetTransform().Position(), from->Position()) : 0.0f;
    if (!best || d < bestDistance) best = zone.Get(), bestDistance = d;
  }
  return best ? best : _hospitalDestination.Get();
}

void NewAmbulanceMissionManager::SetActiveMap(int mapId) {
  missionSets.clear();
  hospitalDestinations.clear();
  // With two maps, IDs 0 and 1 are taken, while -1 or 2 leaves both lists empty.
  if (mapId >= 0 && static_cast<size_t>(mapId) < maps.size()) {
    missionSets = maps[static_cast<size_t>(mapId)].sets;
    hospitalDestinations = maps[static_cast<size_t>(mapId)].hospitals;
  }
  if (!hospitalDestinations.empty()) _hospitalDestination = hospitalDestinations.front();
  // The other map's job must not be the next one; a new rotation starts with this map's sets.
  preparedMission.reset();
  // Must be cleared before the call below, which returns at once while the flag is set.
  setOrderBuilt = false;
  BuildSetOrder();
}

void NewAmbulanceMissionManager::Start() { BuildSetOrder(); }

void NewAmbulanceMissionManager::BuildSetOrder() {
  if (setOrderBuilt) return;
  setOrderBuilt = true;
  missionSetOrder = missionSets;
  const int n = static_cast<int>(missionSetOrder.size());
  // An unbiased shuffle: slot i swaps with a random slot from i to the last. With three sets, i =
  // 0 draws from 0..2 and i = 1 from 1..2; the last slot keeps what is left. The bound i + 1 < n
  // also covers an empty list.
  for (int i = 0; i + 1 < n; ++i) std::swap(missionSetOrder[i], missionSetOrder[Random::Range(i, n)]);
}

void NewAmbulanceMissionManager::PrepareMission() {
  BuildSetOrder();
  // The order A, B, C becomes B, C, A and A supplies the job, so A waits until B and C have had
  // their turn. The rotation advances even when the debug override supplies the job.
  Ref<MissionSet> first;
  if (!missionSetOrder.empty()) {
    first = missionSetOrder.front();
    missionSetOrder.erase(missionSetOrder.begin());
    missionSetOrder.push_back(first);
  }
  std::shared_ptr<const AmbulanceMission> next;
  if (useDebugSet) {
    const MissionSet* set = debugSet.Get();
    if (set && debugIndex >= 0 && static_cast<size_t>(debugIndex) < set->missionMutations.size()) {
      next = set->missionMutations[static_cast<size_t>(debugIndex)];
    } else {
      Log::Warning("missions: the debug set has no job " + std::to_string(debugIndex) +
                   "; taking the next set's");
    }
  }
  // Reached with next empty when the override is off, or when its set or index gives no job.
  if (!next && first) next = first->FindRandom();
  if (next) {
    preparedMission = std::move(next);
  } else {
    Log::Warning("missions: there is no job to prepare");
  }
}

// The prepared job is not cleared here, so a second start without a PrepareMission between copies
// the same template afresh.
void NewAmbulanceMissionManager::StartMission() {
  if (!preparedMission) PrepareMission();
  if (!preparedMission) return;
  // Has to be set before MoveToComponent, which does nothing while no job runs.
  InMission = true;
  // The old job's conditions go first: they point into its steps.
  conditionStack.clear();
  activeMission = std::make_unique<AmbulanceMission>(*preparedMission);
  PeopleSaved = 0;
  activeComponentIndex = 0;
  Log::Info("missions: job \"" + activeMission->name + "\" started");
  MoveToComponent(false, 0);
  if (UITweener* tween = MissionBriefTween.Get()) {
    tween->ResetToBeginning();
    tween->PlayForward();
  }
}

void NewAmbulanceMissionManager::MoveToComponent(bool closeLast, int newIndex) {
  if (!InMission || !activeMission) return;
  // The old step must close before the index changes, because AddCondition records the active
  // index. Closing step 3 can push a condition that jumps to 3; only then does -1 turn into step
  // 4.
  if (closeLast) {
    if (MissionComponent* last = ActiveComponent()) last->CloseComponent();
  }
  if (newIndex == -1) newIndex = activeComponentIndex + 1;
  activeComponentIndex = newIndex;
  // A step that completes inside its own start recurses back here; the chain ends at the first step
  // that waits, or at the end of the list.
  if (MissionComponent* next = ActiveComponent()) {
    next->StartComponent(this);
  } else {
    CompleteMission();
  }
}

void NewAmbulanceMissionManager::AddCondition(
    AmbulanceMission::Condition::ConditionDelegate conditionDelegate) {
  conditionStack.push_back({std::move(conditionDelegate), activeComponentIndex});
}

void NewAmbulanceMissionManager::PopCondition() {
  if (conditionStack.empty()) {
    const std::string job = activeMission ? activeMission->name : std::string("?");
    Log::Warning("missions: " + job + ": step " + std::to_string(activeComponentIndex) +
                 " drops a stay-here condition, but none is left");
    return;
  }
  conditionStack.pop_back();
}

// Needs activeMission, which is dereferenced unchecked; MoveToComponent has tested it. Clearing
// InMission first makes a MoveToComponent or Lose called from the clean-up or from Win return at
// once.
void NewAmbulanceMissionManager::CompleteMission() {
  InMission = false;
  for (const auto& component : activeMission->missionComponents)
    if (component) component->CleanUp();
  if (IngameMessageManager* toasts = IngameMessageManager::Instance)
    toasts->ShowMessage(
        CompletedTexts[static_cast<size_t>(Random::Range(0, static_cast<int>(CompletedTexts.size())))], 5.0f,
        1.0f, false);
  if (MissionController* controller = MissionController::Instance) controller->Win();
  if (VehicleManager* vehicles = VehicleManager::Instance) vehicles->BrakeCar();
  if (GameObject* panel = PeopleSavedContainer.Get()) panel->SetActive(false);
}

void NewAmbulanceMissionManager::Lose() {
  if (!InMission) return;
  if (MissionComponent* active = ActiveComponent()) active->EmergencyCloseComponent();
  InMission = false;
  MissionController::ShowPointers("nothing");
  // With step 2 active in a job of five, steps 0, 1 and 2 are cleaned up. The Count check covers
  // an index past the end.
  for (int i = 0; i <= activeComponentIndex && i < activeMission->Count(); ++i)
    if (MissionComponent* component = activeMission->Item(i)) component->CleanUp();
  if (GameObject* panel = PeopleSavedContainer.Get()) panel->SetActive(false);
}

void NewAmbulanceMissionManager::ChangeReturnToVehicleUI(bool state) {
  for (const Ref<GameObject>& object : interiorLocked)
    if (object) object->SetActive(state);
}

void NewAmbulanceMissionManager::Update() {
  if (!InMission) return;
  CheckConditions();
  if (!InMission) return;  // a jump back can run on to the end of the list
  if (MissionComponent* active = ActiveComponent()) active->UpdateComponent();
  // The active step may have completed or lost the job during its update.
  if (!InMission) return;
  if (const Transform* from = ActiveTransform()) UpdateCompass(*from);
  UpdatePeopleSaved();
}

void NewAmbulanceMissionManager::CheckConditions() {
  for (size_t i = 0; i < conditionStack.size(); ++i) {
    const AmbulanceMission::Condition& condition = conditionStack[i];
    // An empty delegate counts as a condition that holds.
    if (!condition.conditionDelegate || condition.conditionDelegate()) continue;
    // The jump index is passed by value, because closing the step may push a condition and
    // reallocate the stack; the reference must not be used after this call. With conditions from
    // steps 2, 4 and 5 and the second failing, the job returns to step 4 and resize(1) keeps only
    // the one from step 2. The size test stops resize from growing a stack that has shrunk
    // meanwhile.
    MoveToComponent(true, condition.jumpIndex);
    // The failed condition goes with every newer one (the close above may have pushed one); that ends
    // the loop, so at most one jump happens per frame.
    if (i < conditionStack.size()) conditionStack.resize(i);
  }
}

void NewAmbulanceMissionManager::UpdatePeopleSaved() const {
  const MissionInfo* info = ActiveMissionInfo();
  if (!info) return;
  const bool shown = info->peopleToSave > 1;
  // With three people to save, the panel is switched on each frame until the first is delivered;
  // after that only the label is written. With one person it is kept hidden.
  if (GameObject* panel = PeopleSavedContainer.Get(); panel && (PeopleSaved < 1 || !shown))
    panel->SetActive(shown);
  if (UILabel* label = PeopleSavedLabel.Get(); label && shown)
    label->SetText("People Saved: " + std::to_string(PeopleSaved) + "/" + std::to_string(info->peopleToSave));
}

// Passing x before z measures the angle from +z towards +x, and height is ignored: (1, 0, 1) gives
// 45, (-1, 0, 0) gives -90. The factor turns radians into degrees.
float NewAmbulanceMissionManager::CompassAngle(Vector3 local) {
  return std::atan2(local.x, local.z) * 57.29578f;
}

void NewAmbulanceMissionManager::UpdateCompass(const Transform& from) const {
  if (!MissionTarget) return;
  const Vector3 target = *MissionTarget;
  if (Transform* compass = MissionCompass.Get())
    compass->SetLocalEulerAngles({0.0f, 180.0f, CompassAngle(from.InverseTransformPoint(target))});
  if (UILabel* label = DistanceLabel.Get()) {
    // The cast drops the fraction, so 12.9 shows as "12m".
    const int metres = static_cast<int>(Vector3::Distance(target, from.Position()));
    label->SetText(std::to_string(metres) + "m");
  }
}

}  // namespace sv
