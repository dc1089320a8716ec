#pragma once
// The call cycle and the clock around the ambulance job driver. It waits between jobs, offers the next
// call (text and radio clip), starts the accepted job, runs the countdown that the patient's heart rate
// shows, takes time off for crashes with a patient aboard, ends jobs as won or lost, revives a lost
// patient and keeps the job interface (brief, compass, hint pointers, action buttons) in step.
//
// The first job of a level starts without a call (StartMissionController); after each job the next
// call comes after a wait: 20 s the first time, 30 s after that and after a declined call.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "missions/Pointer.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace sv {

class AmbulanceMission;
class AudioClip;
class AudioSourceComponent;
class GameObject;
class HeartRateMonitor;
class InjuredNPC;
class NewAmbulanceMissionManager;
class UILabel;

class MissionController : public Behaviour {
 public:
  /// The first controller created; a later one destroys its own object. Cleared when it is destroyed.
  static MissionController* Instance;

  /// Seconds before the next call, the first time and then every time (developer mode: 3 s both).
  static constexpr float FirstAlertWaitSeconds = 20.0f;
  static constexpr float AlertWaitSeconds = 30.0f;
  static constexpr float DebugAlertWaitSeconds = 3.0f;
  /// At or below this share of the time left the alarm shows.
  static constexpr float AlarmHealth = 0.35f;

  static constexpr std::string_view FailedTitle = "Mission Failed!";
  static constexpr std::string_view ReviveCaption = "Revive :ad:";
  static constexpr std::string_view OkCaption = "Ok";
  static constexpr std::string_view FireWarning = "Avoid collisions with fire.";
  static constexpr std::string_view CrashWarning =
      "Avoid crashing with a patient onboard!\n[c][333333]Crashing affects the patients health!";
  static constexpr std::string_view RevivedMessage = "Patient successfully revived!";

  // The interface (scene; any may be empty).
  Ref<GameObject> MissionPromptContainer;
  Ref<AudioSourceComponent> MissionPromptAudioSource;
  Ref<UILabel> MissionPromptLabel;
  Ref<GameObject> MissionTimeContainer;
  Ref<GameObject> heartRateMonitorMainObj;
  Ref<UILabel> missionHeartRateBpmLabel;
  Ref<HeartRateMonitor> missionHeartRateMonitor;
  Ref<GameObject> missionHeartRateAlarm;
  Ref<GameObject> MissionBriefContainer;
  Ref<GameObject> OutButtonContainer;
  Ref<GameObject> InButtonConatiner;
  Ref<GameObject> ArrowContainer;
  Ref<GameObject> ReturnToVehicleButton;
  Ref<GameObject> ToggleDoorsButton;
  Ref<GameObject> ToolsButton;
  Ref<GameObject> InteractButton;
  /// What a lost job may be blamed on; one is shown at random (scene).
  std::vector<std::string> failedTexts;
  std::vector<PointerObject> _pointerObjects;
  /// The patient figures the vehicle copies into its interior by person index (scene).
  std::vector<Ref<InjuredNPC>> _humans;
  Ref<NewAmbulanceMissionManager> ambulanceMissionManager;

  float _missionAlertWaitTime = FirstAlertWaitSeconds;
  float _missionAlertMaxWaitTime = AlertWaitSeconds;
  bool _personIsInAmbulance = false;
  bool _personIsOnStretcher = false;
  /// Crashes cost time (from 2 s into the hospital run until the job ends).
  bool _canDamage = false;
  /// The job was failed by fire and that failure is pending (fire contact is ignored meanwhile).
  bool _failedCauseOfFire = false;
  float _damageCount = 0.0f;
  /// Seconds left at the last tick.
  float _missionLeftSeconds = 0.0f;
  /// Seconds taken off by crashes.
  float _missionDecreaseSeconds = 0.0f;
  /// Jobs won (read from the progress record at the start of each level).
  int TotalJobsCompleted = 0;
  /// Crash damage is suspended for a moment after a crash.
  bool ambulanceInvulnerable = false;
  /// Show no pulse whatever the time left (a patient without pulse).
  bool forceNoHeartBeat = false;
  bool _dontDestroyOnLoad = true;

  /// A job was accepted (the level's first one too): the flow puts the player in the driving seat.
  Event<> MissionAccepted;

  bool PersonIsInAmbulance() const { return _personIsInAmbulance; }
  /// Also told to the shared state, where the vehicle's crash check reads it.
  void SetPersonIsInAmbulance(bool value);
  /// The job driver's running copy, or null.
  AmbulanceMission* ActiveMission() const;
  /// A job runs.
  bool InMission() const;

  /// The first job of a level, at once and without a call; the completed-jobs count is read from the
  /// progress record first. Driving a fire engine, the level starts without one and the calls wait.
  void StartMissionController();
  /// An ambulance can answer: the active vehicle is not a fire engine (the fire jobs' own calls are
  /// for that).
  static bool CanTakeCalls();
  /// Starts the prepared job: the job interface shows and the countdown runs.
  void AcceptMission();
  /// Hides the call and waits for the next one.
  void OnMissionDecline();
  /// Restarts the wait for the next call, unless a call is on screen.
  void WaitForNewMission();
  /// Prepares another job and shows its call at once.
  void SwapMission();
  void HideMissionAlertView();
  /// Developer mode: calls come after 3 s instead of 20 s and 30 s.
  void ForceSetDebugMissionWaitTime(bool debug);
  /// Shows the hint pointers whose name contains `name` (case-sensitive) and hides the others;
  /// "none" and "nothing" hide them all.
  void ShowPointerByName(std::string_view name);
  /// ShowPointerByName on the controller, when there is one.
  static void ShowPointers(std::string_view name);
  void ShowGetInOutButton();
  /// Shows `seconds` left as the patient's condition: health = seconds / duration (0 while
  /// forceNoHeartBeat), the monitor's rate beside it and the alarm at 0.35 and below.
  void SetTimerUI(float seconds);
  /// A crash with a patient aboard: the n-th costs 1/(15 - n) of the time left at the last tick.
  void Damage();
  void Win();
  void Lose(bool showMessage);
  /// Fire reached the player's party during a job: the failure dialog once ("Avoid collisions with
  /// fire."); nothing outside a job or while that dialog is pending.
  void LoseFromFire();
  /// While a job runs: loses it with `warning` shown, then runs `action` when given.
  void LoseWithWarningAndAction(std::string_view warning, const std::function<void()>& action);
  /// The patient gets the full time again and the job goes on where it stood.
  void Revive();
  void FinishMission(bool win);
  /// The duration the countdown reads: the running job's, or 0 without one.
  float MissionDuration() const;
  /// The radio clip of a job's prompt: its own when the world gave it one, else its synthesised call
  /// (made on the first prompt and kept).
  std::shared_ptr<const AudioClip> PromptClipFor(const AmbulanceMission& job);

  // Routines, started and stopped by these names.
  static constexpr std::string_view WaitRoutine = "WaitForNewMissionTimer";
  static constexpr std::string_view CountdownRoutine = "MissionTimeCountdown";
  Routine WaitForNewMissionTimer();
  Routine MissionTimeCountdown();
  /// Crashes start to cost time 2 s after the hospital run began.
  Routine SetVehicleDamage();
  Routine MarkAmbulanceInvulnerable(float seconds);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  bool IsPromptShown() const;
  void ShowPrompt();
  /// "Mission Failed!" with `body`: revive, or "Ok" to lose the job (with the failure toast when
  /// `toastOnOk`).
  void ShowFailurePopup(std::string_view body, bool toastOnOk);
  std::string RandomFailedText() const;
  void SetCompletedJobs(int count);
  void ShowJobInterface(bool shown) const;
  Routine HoldFireFailure(float seconds);

  std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> radioCalls;
};

}  // namespace sv
