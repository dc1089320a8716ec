/*
 * Runs fire jobs as a state machine stepped once a frame, with JobState telling which stage is on.
 * Idle time in a fire engine builds up until a call is shown; accepting it lights the chosen
 * location, fixes the time limit and starts the countdown. While a job runs, each frame updates
 * the bar, label and arrow, then tests for the end. Completion and failure both count the job,
 * save, clean up and raise their event last; the next frame shows the closing hint and waits for
 * the player to be driving before idle time counts again.
 */
#include "fire/FireMissionManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "audio/SoundManager.h"
#include "fire/FireGroupHandler.h"
#include "fire/FireHose.h"
#include "fire/FireMissionTexts.h"
#include "input/InputManager.h"
#include "persistence/SaveDataManager.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UISprite.h"
#include "platform/ui/UIWidget.h"
#include "player/CameraManager.h"
#include "screens/IngameMessageManager.h"
#include "screens/ScreenManager.h"
#include "state/GameState.h"
#include "vehicles/VehicleManager.h"

namespace sv {

FireMissionManager* FireMissionManager::Instance = nullptr;

namespace {

using Sound = SoundManager::SoundList;

void SetActive(const Ref<GameObject>& object, bool active) {
  if (GameObject* go = object.Get()) go->SetActive(active);
}

// Null without a vehicle manager or when the active vehicle has no container, so callers must test
// the result.
const Transform* ActiveVehicleTransform() {
  VehicleManager* vehicles = VehicleManager::Instance;
  const GameObject* container = vehicles ? vehicles->GetActiveVehicle().Container.Get() : nullptr;
  return container ? &container->GetTransform() : nullptr;
}

/// One of `count` sounds from `first` on, with equal chance, at the active vehicle.
void PlayRadio(Sound first, int count) {
  SoundManager* sound = SoundManager::Instance;
  if (!sound) return;
  // Relies on the variants being consecutive in SoundList: a count of 4 adds 0 to 3 to `first`.
  const auto pick = static_cast<Sound>(static_cast<int>(first) + Random::Range(0, count));
  const Transform* vehicle = ActiveVehicleTransform();
  sound->PlaySound(pick, vehicle ? vehicle->Position() : Vector3(), 1.0f, 1.0f, false);
}

void Toast(std::string_view text) {
  if (IngameMessageManager::Instance) IngameMessageManager::Instance->ShowMessage(text, 5.0f, 1.0f);
}

}  // namespace

void FireMissionManager::Awake() {
  if (!Instance) Instance = this;
}

void FireMissionManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

// The records are loaded in the save manager's Start, which runs before this one.
void FireMissionManager::Start() {
  if (const SaveDataManager* save = SaveDataManager::Instance) {
    TotalJobsCompleted = save->PlayerAnalytics.TotalJobsCompleted;
    TotalJobsFailed = save->PlayerAnalytics.TotalJobsFailed;
  }
}

bool FireMissionManager::IsDriving() const { return GameState::For(GetScene()).IsInVehicleMode; }

// Looks for the hose on the active vehicle's container itself and says nothing about the player
// being in the cab; IsDriving answers that.
bool FireMissionManager::IsFireEngineActive() {
  VehicleManager* vehicles = VehicleManager::Instance;
  const GameObject* container = vehicles ? vehicles->GetActiveVehicle().Container.Get() : nullptr;
  return container && container->GetComponent<FireHose>() != nullptr;
}

// ---- every frame -------------------------------------------------------------------------------

void FireMissionManager::Update() {
  const float dt = Time::DeltaTime();
  // Held at zero while paused, so it measures from the moment play resumes. It also counts behind
  // other screens, unlike the call clock and the job countdown, which sit below the in-game check.
  TimeSincePaused = GameState::For(GetScene()).IsPaused ? 0.0f : TimeSincePaused + dt;
  // The locations measure their own despawn distance from the vehicle.
  if (const Transform* vehicle = ActiveVehicleTransform())
    for (const Ref<FireGroupHandler>& group : FireGroups)
      if (group) group->ActiveVehiclePosition = vehicle->Position();

  if (!ScreenManager::Instance || !ScreenManager::Instance->IsIngame()) return;
  // A call waits for the player to be back in a fire engine.
  if (IsMissionPrompted && !IsFireEngineActive()) TempHidePrompt();
  if (!UpdateAfterJob()) return;
  if (IsInMission) {
    UpdateRunningJob(dt);
    return;
  }
  // A call on screen has JobState 0, so idle time stands still until it is answered or taken away.
  if (JobState < 0) UpdateIdle(dt);
}

// States 6 and 7 last until the next frame, where they show their hint and become 8 at once. On
// foot, state 8 then holds back idle time; if the player is already driving, the hint is hidden
// again in the same call.
bool FireMissionManager::UpdateAfterJob() {
  if (JobState == 6 || JobState == 7) {
    HideTutorials();
    if (!HasCompletedTutorial) ShowTutorial(JobState == 6 ? 3 : 4);
    JobState = 8;
  }
  if (JobState != 8) return true;
  if (IsDriving()) {
    HideTutorials();
    // Back in the cab the hints are done with, unless two failures in a row just brought them back:
    // marking them done here too would take them away again the moment they returned.
    if (MissionFailsInRow < 2) HasCompletedTutorial = true;
    JobState = -1;
    return true;
  }
  return IsInMission;
}

void FireMissionManager::UpdateRunningJob(float dt) {
  TimeInMission += dt;
  const float left = MissionTotalTime - TimeInMission;
  // Time is tested before the fires, so a job whose last fire dies in the frame the time runs out
  // counts as failed.
  if (left <= 0.0f) {
    MissionFailed(FireMissionTexts::OutOfTimeReason, false);
    return;
  }
  if (UIWidget* bar = MissionTimeRemainingInner.Get()) {
    // With 30 s of 120 s used, the right edge is anchored at 0.75 of the parent's width.
    bar->SetAnchorOffsets(UIWidget::Side::Right, 1.0f - TimeInMission / MissionTotalTime, 0.0f);
    bar->UpdateAnchors();
  }
  if (UILabel* label = MissionTimeRemainingLabel.Get()) label->SetText(FormatTime(left));
  float distance = 0.0f;
  UpdateArrowAndDistance(distance);

  if (ActiveFireGroup && ActiveFireGroup->IsAllFiresExtinguished()) {
    MissionComplete();
    return;
  }
  if (!IsDriving()) return;
  // The gap between 75 m and 85 m keeps the brief from flickering at the border: at 80 m a driver
  // who has arrived stays in state 3, while one still approaching stays in state 2. Only the
  // change into a state sets the brief, so the radio call plays once per arrival.
  if (distance <= ParkDistance) {
    if (JobState == 3) return;
    SetBrief(FireMissionTexts::ParkBrief);
    HideTutorials();
    if (!HasCompletedTutorial) ShowTutorial(1);
    PlayRadio(Sound::Radio_OnScene1, 2);
    JobState = 3;
  } else if (JobState != 2 && !(JobState == 3 && distance < FollowAgainDistance)) {
    SetBrief(FireMissionTexts::FollowArrowBrief);
    HideTutorials();
    JobState = 2;
  }
}

void FireMissionManager::UpdateIdle(float dt) {
  // Only a fire engine answers fire calls: the clock waits while another vehicle is out.
  if (!IsFireEngineActive()) return;
  TimeSinceLastMission += dt;
  if (IsMissionPrompted) return;
  // Advanced before the pause and driving tests, so time on foot with the fire engine still active
  // counts towards the wait, though the call itself is held until the player drives.
  const float t = TimeSinceLastMissionPrompt += dt;
  if (TimeSincePaused < UnpausedBeforeCall || !IsDriving()) return;
  const bool due = (WasLastMissionDenied && t >= DeniedCallDelay) || (!WasLastMissionDenied && t >= CallDelay) ||
                   (!HasHadInitialMissionPrompt && t >= FirstCallDelay);
  if (!due) return;
  PromptMission();
  // Set even if no location could be called, so the next try then waits for CallDelay rather than
  // FirstCallDelay.
  HasHadInitialMissionPrompt = true;
}

void FireMissionManager::UpdateArrowAndDistance(float& distance) {
  float direction = 0.0f;
  TargetCalculations(distance, direction);
  if (Transform* arrow = MissionArrowTransform.Get()) arrow->SetLocalEulerAngles({0.0f, 0.0f, direction});
  if (UILabel* label = MissionDistanceLabel.Get()) label->SetText(FormatDistance(distance));
}

// ---- the call ----------------------------------------------------------------------------------

void FireMissionManager::PromptMission() {
  // Only the locations of the map in play can be called; a map's locations are below its root.
  std::vector<int> here;
  // Indices are collected rather than groups, because the index serves as the job id.
  for (int i = 0; i < static_cast<int>(FireGroups.size()); ++i)
    if (const FireGroupHandler* group = FireGroups[static_cast<size_t>(i)].Get()) {
      // The map is tested and not the location, which is itself inactive until a job lights it. A
      // location without a parent belongs to every map.
      const Transform* map = group->GetTransform().Parent();
      if (!map || map->GetGameObject().ActiveInHierarchy()) here.push_back(i);
    }
  if (here.empty()) {
    if (!warnedNoLocations) Log::Warning("fire: no fire locations on this map to call a fire at");
    warnedNoLocations = true;
    TimeSinceLastMissionPrompt = 0.0f;  // asked again after the next wait, not every frame
    return;
  }
  // Uniform over the locations that are neither the last played nor the last called; with too few
  // locations for that, the rule gives way rather than never ending.
  std::vector<int> choices;
  // Round 0 bars both the last played and the last called location, round 1 only the last called,
  // round 2 none. With locations 0 and 1, last played 0 and last called 1, round 0 finds nothing
  // and round 1 picks 0. As `here` is not empty, round 2 guarantees a choice, which the random
  // index below needs.
  for (int rule = 0; rule < 3 && choices.empty(); ++rule)
    for (int i : here)
      if ((rule > 0 || i != LastPlayedMissionId) && (rule > 1 || i != LastPromptedMissionId)) choices.push_back(i);
  IsMissionPrompted = true;
  const int id = choices[static_cast<size_t>(Random::Range(0, static_cast<int>(choices.size())))];
  LastPromptedMissionId = id;

  SetActive(MissionPromptContainer, true);
  if (UILabel* label = MissionPromptLabel.Get()) label->SetText(FireMissionTexts::Prompt(id));
  if (UISprite* icon = MissionPromptIcon.Get()) icon->SetSpriteName(FireMissionTexts::PromptIconSprite);
  if (!HasCompletedTutorial) ShowTutorial(0);
  JobState = 0;
  PlayRadio(Sound::Radio_PromptJob1, 4);
  SetMissionUIActive(false);
}

void FireMissionManager::AcceptMission() {
  if (!IsMissionPrompted) return;
  const int id = LastPromptedMissionId;
  FireGroupHandler* group =
      id >= 0 && id < static_cast<int>(FireGroups.size()) ? FireGroups[static_cast<size_t>(id)].Get() : nullptr;
  SetActive(MissionPromptContainer, false);
  // Idle time does not run during a job, so this zero still stands when the job ends and the next
  // call comes a full wait after it.
  TimeSinceLastMissionPrompt = 0.0f;
  IsMissionPrompted = false;
  if (!group) {
    Log::Warning("fire: the called fire location " + std::to_string(id) + " is gone");
    JobState = -1;
    return;
  }
  IsInMission = true;
  TimeInMission = 0.0f;
  HideTutorials();

  // Must be set before UpdateArrowAndDistance below, which gives distance 0 without an active
  // group and would cut the time allowed to its minimum.
  ActiveFireGroup = group;
  group->SpawnFires();
  PlayRadio(Sound::Radio_AcceptJob1, 2);
  JobState = 1;
  LastPlayedMissionId = id;

  float distance = 0.0f;
  UpdateArrowAndDistance(distance);
  // Fixed once from the distance at acceptance; driving away or closer later does not change it.
  MissionTotalTime = TimeAllowed(distance, static_cast<int>(group->Fires.size()));
  SetMissionUIActive(true);
  JobAccepted.Invoke(id);
}

void FireMissionManager::DeclineMission() {
  if (!IsMissionPrompted) return;
  SetActive(MissionPromptContainer, false);
  IsMissionPrompted = false;
  HideTutorials();
  IsInMission = false;
  JobState = -1;
  TimeSinceLastMissionPrompt = 0.0f;
  SetMissionUIActive(false);
}

// LastPromptedMissionId is kept, so the call that returns is drawn afresh and goes to another
// location where there is one.
void FireMissionManager::TempHidePrompt() {
  if (!IsMissionPrompted) return;
  SetActive(MissionPromptContainer, false);
  IsMissionPrompted = false;
  JobState = -1;
  HideTutorials();
  // Over every wait, so the call is made again at the first idle frame that allows one.
  TimeSinceLastMissionPrompt = DeniedCallDelay;
}

// ---- the end of a job ---------------------------------------------------------------------------

void FireMissionManager::MissionComplete() {
  Toast(FireMissionTexts::CompletedToast);
  MissionFailsInRow = 0;
  // The progress record also counts the ambulance's jobs: count on from whichever is further on.
  const SaveDataManager* save = SaveDataManager::Instance;
  // With 4 counted here and 6 in the record, the new total is 7.
  TotalJobsCompleted = std::max(TotalJobsCompleted, save ? save->PlayerAnalytics.TotalJobsCompleted : 0) + 1;
  SaveCounts();
  if (VehicleManager::Instance) VehicleManager::Instance->SetTotalJobsCompleted(TotalJobsCompleted);
  JobState = 6;
  Cleanup();
  JobCompleted.Invoke();
}

void FireMissionManager::MissionFailed(std::string_view Reason, bool Silent) {
  if (!Silent) Toast(std::string(FireMissionTexts::FailedToastPrefix) + std::string(Reason));
  // A second failure in a row: the hints come back.
  if (++MissionFailsInRow > 1) HasCompletedTutorial = false;
  const SaveDataManager* save = SaveDataManager::Instance;
  TotalJobsFailed = std::max(TotalJobsFailed, save ? save->PlayerAnalytics.TotalJobsFailed : 0) + 1;
  SaveCounts();
  JobState = 7;
  Cleanup();
  JobFailed.Invoke(Reason);
}

void FireMissionManager::SaveCounts() {
  SaveDataManager* save = SaveDataManager::Instance;
  if (!save) return;
  save->SetTotalJobsCompleted(TotalJobsCompleted);
  save->SetTotalJobsFailed(TotalJobsFailed);
}

// Leaves JobState and ActiveFireGroup alone: the callers choose the state that follows.
void FireMissionManager::Cleanup() {
  IsInMission = false;
  SetMissionUIActive(false);
  for (const Ref<FireGroupHandler>& group : FireGroups)
    if (group) group->DespawnFires();
  HideTutorials();
}

// Raises no event and saves nothing. The state ends at -1 rather than 7, so no closing hint
// follows.
void FireMissionManager::CleanupLevel() {
  SetActive(MissionPromptContainer, false);
  IsMissionPrompted = false;
  Cleanup();
  for (const Ref<FireGroupHandler>& group : FireGroups)
    if (group) group->DespawnImmediately();
  ActiveFireGroup.Reset();
  JobState = -1;
  TimeSinceLastMissionPrompt = 0.0f;
}

// ---- the interface ------------------------------------------------------------------------------

void FireMissionManager::SetMissionUIActive(bool WantActive) {
  SetActive(MissionTimeContainer, WantActive);
  SetActive(MissionArrowContainer, WantActive);
  SetActive(MissionBriefContainer, WantActive);
}

void FireMissionManager::SetBrief(std::string_view text) {
  if (UILabel* label = MissionBriefLabel.Get()) label->SetText(text);
}

// Adds a panel without hiding others, so callers replacing a hint call HideTutorials first. An id
// with no panel shows nothing.
void FireMissionManager::ShowTutorial(int Id) {
  const bool controller = InputManager::Instance && InputManager::Instance->IsControllerActive();
  const std::vector<Ref<GameObject>>& panels = controller ? TutorialsController : TutorialsTouch;
  if (Id >= 0 && Id < static_cast<int>(panels.size())) SetActive(panels[static_cast<size_t>(Id)], true);
}

// Both sets are hidden, as the player may have switched input since the hint was shown.
void FireMissionManager::HideTutorials() {
  for (const Ref<GameObject>& panel : TutorialsTouch) SetActive(panel, false);
  for (const Ref<GameObject>& panel : TutorialsController) SetActive(panel, false);
}

void FireMissionManager::TargetCalculations(float& TargetDistance, float& TargetDirection) const {
  TargetDistance = 0.0f;
  TargetDirection = 0.0f;
  const Transform* vehicle = ActiveVehicleTransform();
  if (!vehicle || !ActiveFireGroup) return;
  const Vector3 p = vehicle->Position();
  const Vector3 m = ActiveFireGroup->MedianPosition;
  // Straight-line distance including height, not the length of the road.
  TargetDistance = (m - p).Magnitude();
  const CameraManager* cameras = CameraManager::Instance;
  const Camera* camera = cameras ? cameras->MainCamera.Get() : nullptr;
  const float heading = camera ? camera->GetTransform().LocalEulerAngles().y : 0.0f;
  // atan2 measures from the +x axis, so 90 is taken off to make +z straight ahead. With heading 0,
  // a fire due +z gives 90 - 90 = 0 and one due +x gives 0 - 90 = -90, to the right. Turning the
  // camera to heading 90 brings the +x fire back to 0.
  TargetDirection = std::atan2(m.z - p.z, m.x - p.x) * 57.29578f + (heading - 90.0f);
}

std::string FireMissionManager::FormatTime(float InTime) {
  // Both parts round down, so the last second reads "00:00". Minutes do not roll over into hours:
  // 3725 gives "62:05".
  const auto minutes = static_cast<long>(std::floor(InTime / 60.0f));
  const auto seconds = static_cast<long>(std::floor(std::fmod(InTime, 60.0f)));
  char text[32];
  std::snprintf(text, sizeof text, "%02ld:%02ld", minutes, seconds);
  return text;
}

std::string FireMissionManager::FormatDistance(float metres) {
  char text[32];
  std::snprintf(text, sizeof text, metres < 1000.0f ? "%.1fm" : "%.0fm", static_cast<double>(metres));
  return text;
}

float FireMissionManager::TimeAllowed(float distance, int fires) {
  // 500 m and 2 fires give 30 + 22.5 + 20 = 72.5 s. Beyond 2000 m the distance share stays at 90,
  // so 4000 m and 2 fires give 140 s.
  return 30.0f + 90.0f * Mathf::Clamp01(distance / 2000.0f) + 10.0f * static_cast<float>(fires);
}

}  // namespace sv
