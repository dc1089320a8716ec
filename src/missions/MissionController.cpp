/*
 * Runs the cycle around an ambulance job: the wait for a call, the prompt, the time limit and the
 * end. WaitForNewMissionTimer has the job driver prepare a job and shows the prompt; AcceptMission
 * starts the job and the countdown; Win and Lose both go through FinishMission, which clears the
 * counters and starts the next wait. When time runs out, the popup leads to Revive or Lose.
 * Crashes reach the countdown only through _missionDecreaseSeconds, which it subtracts at each
 * tick. The countdown and the wait each have a routine handle that is stopped before a restart.
 */
#include "missions/MissionController.h"

#include <algorithm>

#include "fire/FireMissionManager.h"
#include "medical/HeartRateMonitor.h"
#include "missions/AmbulanceMission.h"
#include "missions/MissionInfo.h"
#include "missions/NewAmbulanceMissionManager.h"
#include "missions/WheeledStretcher.h"
#include "missions/RadioCall.h"
#include "persistence/SaveDataManager.h"
#include "platform/audio/AudioSourceComponent.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/ui/UILabel.h"
#include "screens/IngameMessageManager.h"
#include "screens/MessagePopupManager.h"
#include "screens/ScreenManager.h"
#include "state/GameState.h"
#include "vehicles/VehicleManager.h"

namespace sv {

// The first controller to wake; empty before that and after it is destroyed.
MissionController* MissionController::Instance = nullptr;

namespace {
// Scene references may be empty, in which case nothing happens, so callers need no checks.
void SetShown(const Ref<GameObject>& object, bool shown) {
  if (GameObject* o = object.Get()) o->SetActive(shown);
}
void Toast(std::string_view text) {
  if (IngameMessageManager* toasts = IngameMessageManager::Instance)
    toasts->ShowMessage(text, 5.0f, 1.0f, false);
}
}  // namespace

// A second controller destroys its whole game object and leaves the first in charge.
void MissionController::Awake() {
  if (Instance && Instance != this) {
    Destroy(&GetGameObject());
    return;
  }
  Instance = this;
}

void MissionController::OnDestroy() {
  // The check keeps a duplicate that is being destroyed from clearing the running controller.
  if (Instance == this) Instance = nullptr;
}

AmbulanceMission* MissionController::ActiveMission() const {
  const NewAmbulanceMissionManager* manager = ambulanceMissionManager.Get();
  return manager ? manager->ActiveMission() : nullptr;
}

bool MissionController::InMission() const {
  const NewAmbulanceMissionManager* manager = ambulanceMissionManager.Get();
  return manager && manager->InMission;
}

// Zero without a running job's info; SetTimerUI guards its division against that.
float MissionController::MissionDuration() const {
  const NewAmbulanceMissionManager* manager = ambulanceMissionManager.Get();
  const MissionInfo* info = manager ? manager->ActiveMissionInfo() : nullptr;
  return info ? info->duration : 0.0f;
}

// Kept in two places: Damage reads the member here, while the scene's GameState carries the value
// for others.
void MissionController::SetPersonIsInAmbulance(bool value) {
  _personIsInAmbulance = value;
  GameState::For(GetScene()).PersonIsInAmbulance = value;
}

// The vehicle unlocks read the same count.
void MissionController::SetCompletedJobs(int count) {
  TotalJobsCompleted = count;
  if (VehicleManager* vehicles = VehicleManager::Instance) vehicles->SetTotalJobsCompleted(count);
}

bool MissionController::CanTakeCalls() { return !FireMissionManager::IsFireEngineActive(); }

// The saved count goes in first, since the vehicle unlocks depend on it. The first job then starts
// without a prompt, unless a fire engine is active.
void MissionController::StartMissionController() {
  if (const SaveDataManager* save = SaveDataManager::Instance)
    SetCompletedJobs(save->PlayerAnalytics.TotalJobsCompleted);
  if (!CanTakeCalls()) {
    WaitForNewMission();
    return;
  }
  AcceptMission();
}

void MissionController::AcceptMission() {
  MissionAccepted.Invoke();
  ShowJobInterface(true);
  forceNoHeartBeat = false;
  HideMissionAlertView();
  // Crashes cost nothing until SetVehicleDamage turns this on again.
  _canDamage = false;
  NewAmbulanceMissionManager* manager = ambulanceMissionManager.Get();
  if (!manager) return;
  manager->StartMission();
  // No job to run, or one that was over as soon as it began: nothing to count down.
  if (!manager->InMission) return;
  // Two countdowns at once would each end in a failure popup, so the old one goes first.
  StopRoutine(CountdownRoutine);
  StartRoutine(CountdownRoutine, MissionTimeCountdown());
}

void MissionController::OnMissionDecline() {
  // The prompt has to be hidden first: WaitForNewMission does nothing while it is shown.
  HideMissionAlertView();
  WaitForNewMission();
}

// Each call restarts the wait from the beginning, so repeated calls never queue up several
// prompts.
void MissionController::WaitForNewMission() {
  if (IsPromptShown()) return;
  StopRoutine(WaitRoutine);
  StartRoutine(WaitRoutine, WaitForNewMissionTimer());
}

void MissionController::SwapMission() {
  if (NewAmbulanceMissionManager* manager = ambulanceMissionManager.Get()) manager->PrepareMission();
  ShowPrompt();
}

void MissionController::HideMissionAlertView() { SetShown(MissionPromptContainer, false); }

bool MissionController::IsPromptShown() const {
  const GameObject* prompt = MissionPromptContainer.Get();
  return prompt && prompt->ActiveSelf();
}

// Without a prepared job the prompt stays as it is.
void MissionController::ShowPrompt() {
  const NewAmbulanceMissionManager* manager = ambulanceMissionManager.Get();
  const AmbulanceMission* job = manager ? manager->preparedMission.get() : nullptr;
  if (!job) return;
  SetShown(MissionPromptContainer, true);
  if (UILabel* label = MissionPromptLabel.Get()) label->SetText(job->description);
  if (AudioSourceComponent* radio = MissionPromptAudioSource.Get()) {
    radio->Source().SetClip(PromptClipFor(*job));
    if (radio->Source().Clip()) radio->Source().Play();
  }
}

// An authored clip wins. Otherwise a call is made once per job name and kept, so showing the
// prompt again reuses it, and jobs of the same name share one clip.
std::shared_ptr<const AudioClip> MissionController::PromptClipFor(const AmbulanceMission& job) {
  if (job.promptAudioClip) return job.promptAudioClip;
  auto [entry, made] = radioCalls.try_emplace(job.name);
  if (made)
    entry->second = MakeRadioCall(job.name, static_cast<std::uint32_t>(job.promptAudioSeed), job.description);
  return entry->second;
}

// A wait already running keeps the length it began with; the new values count from the next one.
void MissionController::ForceSetDebugMissionWaitTime(bool debug) {
  _missionAlertWaitTime = debug ? DebugAlertWaitSeconds : FirstAlertWaitSeconds;
  _missionAlertMaxWaitTime = debug ? DebugAlertWaitSeconds : AlertWaitSeconds;
}

// Matches any part of the name: "door" shows both "backdoor" and "doorstep". An empty name shows
// every pointer, and a name found nowhere hides them all.
void MissionController::ShowPointerByName(std::string_view name) {
  for (const PointerObject& entry : _pointerObjects) {
    sv::Pointer* pointer = entry.Pointer.Get();
    if (!pointer) continue;
    if (entry.ObjName.find(name) != std::string::npos) {
      pointer->Show();
    } else {
      pointer->Hide();
    }
  }
}

void MissionController::ShowPointers(std::string_view name) {
  if (Instance) Instance->ShowPointerByName(name);
}

void MissionController::ShowGetInOutButton() {
  for (const Ref<GameObject>* button :
       {&InButtonConatiner, &OutButtonContainer, &ReturnToVehicleButton, &ToggleDoorsButton})
    SetShown(*button, true);
}

void MissionController::ShowJobInterface(bool shown) const {
  for (const Ref<GameObject>* part :
       {&heartRateMonitorMainObj, &MissionTimeContainer, &MissionBriefContainer, &ArrowContainer})
    SetShown(*part, shown);
}

void MissionController::SetTimerUI(float seconds) {
  const float duration = MissionDuration();
  // Health is the share of time left: 75 of 150 seconds gives 0.5. It can drop below zero on the
  // last tick, when a crash has taken more than remained.
  const float health = forceNoHeartBeat || duration <= 0.0f ? 0.0f : seconds / duration;
  if (HeartRateMonitor* monitor = missionHeartRateMonitor.Get()) {
    monitor->health = health;
    if (UILabel* bpm = missionHeartRateBpmLabel.Get()) bpm->SetText(monitor->BpmLabelText());
  }
  SetShown(missionHeartRateAlarm, health <= AlarmHealth);
}

void MissionController::Damage() {
  if (!_personIsInAmbulance || !_canDamage || ambulanceInvulnerable) return;
  // One second without further damage, so that a crash with several contacts counts once.
  StartRoutine(MarkAmbulanceInvulnerable(1.0f));
  // Each crash takes a growing share of the time left at the last tick. With 140 seconds left, the
  // first takes 140 / (15 - 1) = 10 seconds, and the display shows it at the next tick.
  _damageCount += 1.0f;
  // The fourteenth crash takes all that is left; never divide by nothing after it.
  _missionDecreaseSeconds += _missionLeftSeconds / std::max(15.0f - _damageCount, 1.0f);
  Toast(CrashWarning);
}

void MissionController::Win() {
  // Stopped first so that the time cannot run out on a job already won.
  StopRoutine(CountdownRoutine);
  SetCompletedJobs(TotalJobsCompleted + 1);
  if (SaveDataManager* save = SaveDataManager::Instance) {
    save->RecordJobCompleted();
    save->SaveChanged();
  }
  FinishMission(true);
}

// The driver is told last, after the counters are cleared and the next wait has begun.
void MissionController::Lose(bool showMessage) {
  StopRoutine(CountdownRoutine);
  if (SaveDataManager* save = SaveDataManager::Instance) {
    save->RecordJobFailed();
    save->SaveChanged();
  }
  if (showMessage) Toast(RandomFailedText());
  FinishMission(false);
  if (NewAmbulanceMissionManager* manager = ambulanceMissionManager.Get()) manager->Lose();
}

void MissionController::LoseFromFire() {
  // Flames touched outside an ambulance job (by a fire engine's crew) fail nothing.
  if (_failedCauseOfFire || !InMission()) return;
  // Keeps lasting contact with the flames from opening one popup after another.
  _failedCauseOfFire = true;
  ShowFailurePopup(FireWarning, false);
}

void MissionController::LoseWithWarningAndAction(std::string_view warning,
                                                 const std::function<void()>& action) {
  if (!InMission()) return;
  Toast(warning);
  // The warning has already been shown, so no random failure text follows it. The action runs
  // after the job has ended.
  Lose(false);
  if (action) action();
}

void MissionController::Revive() {
  StopRoutine(CountdownRoutine);
  _missionLeftSeconds = 0.0f;
  _missionDecreaseSeconds = 0.0f;
  _damageCount = 0.0f;
  if (_failedCauseOfFire) {
    // The fire flag stays up for three more seconds, giving the player time to leave the flames
    // before they can fail the job again.
    StartRoutine(HoldFireFailure(3.0f));
  } else {
    _failedCauseOfFire = false;
  }
  // The countdown begins anew with the full duration, whatever had been used up before.
  StartRoutine(CountdownRoutine, MissionTimeCountdown());
  Toast(RevivedMessage);
}

void MissionController::FinishMission(bool /*win*/) {
  _missionLeftSeconds = 0.0f;
  _missionDecreaseSeconds = 0.0f;
  _damageCount = 0.0f;
  _canDamage = false;
  _failedCauseOfFire = false;
  ShowJobInterface(false);
  SetShown(ToolsButton, true);
  ShowGetInOutButton();
  if (WheeledStretcher* stretcher = WheeledStretcher::Instance) stretcher->HideHumans();
  StopRoutine(CountdownRoutine);
  WaitForNewMission();
}

// The upper bound is the list's size, so this relies on Range leaving it out.
std::string MissionController::RandomFailedText() const {
  if (failedTexts.empty()) return "";
  return failedTexts[static_cast<size_t>(Random::Range(0, static_cast<int>(failedTexts.size())))];
}

void MissionController::ShowFailurePopup(std::string_view body, bool toastOnOk) {
  MessagePopupManager* popups = MessagePopupManager::Instance;
  if (!popups) {
    // With no popup to ask through, the revive offer is skipped and the job is lost at once.
    Lose(toastOnOk);
    return;
  }
  // This build has no adverts: the revive offer is granted at once.
  const Ref<MissionController> self(this);
  // The answer comes later, when the controller may be gone, so the callbacks hold a Ref and check
  // it instead of capturing this.
  popups->ShowMessage(
      FailedTitle, body,
      [self] {
        if (MissionController* c = self.Get()) c->Revive();
      },
      [self, toastOnOk] {
        if (MissionController* c = self.Get()) c->Lose(toastOnOk);
      },
      ReviveCaption, OkCaption);
}

Routine MissionController::WaitForNewMissionTimer() {
  co_await WaitForSeconds(_missionAlertWaitTime);
  // No call over the menu (the next map starts its own job) or to a fire engine: the call waits for
  // an ambulance on the streets.
  while (!InMission() &&
         (!CanTakeCalls() || (ScreenManager::Instance && !ScreenManager::Instance->IsIngame())))
    co_await WaitForSeconds(0.5);
  // A job may have started during the wait; preparing another and showing its prompt would then be
  // wrong.
  if (InMission()) co_return;
  if (NewAmbulanceMissionManager* manager = ambulanceMissionManager.Get()) manager->PrepareMission();
  // The first wait has its own length; from here on the regular one applies.
  _missionAlertWaitTime = _missionAlertMaxWaitTime;
  ShowPrompt();
}

Routine MissionController::MissionTimeCountdown() {
  SetTimerUI(MissionDuration());
  float elapsed = 0.0f;
  float left = 0.0f;
  do {
    co_await WaitForSeconds(1.0);
    // Time is counted in ticks. After 60 ticks of a 150 second job with 20 seconds lost to
    // crashes, 150 - 60 - 20 = 70 seconds are left.
    elapsed += 1.0f;
    // Read at every tick: the drive-to-scene step scales it after the job started.
    left = MissionDuration() - elapsed - _missionDecreaseSeconds;
    _missionLeftSeconds = left;
    SetTimerUI(left);
  } while (left > 0.0f);
  // The driver has not been told of a loss yet: with a popup, the job stays open until the player
  // answers.
  ShowFailurePopup(RandomFailedText(), true);
}

Routine MissionController::SetVehicleDamage() {
  co_await WaitForSeconds(2.0);
  _canDamage = true;
}

// Damage returns early while the flag is set, so it never starts a second one of these that would
// overlap the first.
Routine MissionController::MarkAmbulanceInvulnerable(float seconds) {
  ambulanceInvulnerable = true;
  co_await WaitForSeconds(seconds);
  ambulanceInvulnerable = false;
}

Routine MissionController::HoldFireFailure(float seconds) {
  co_await WaitForSeconds(seconds);
  _failedCauseOfFire = false;
}

}  // namespace sv
