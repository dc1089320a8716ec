#pragma once
// Fire jobs for a fire engine, beside the ambulance jobs: while the player drives a fire engine
// about with nothing to do, a fire is called in at one of the fire locations; accepted, that
// location is lit and a countdown, a GPS arrow with the distance and a brief guide the driver there
// (follow the arrow, then park and get out); the job is completed when every fire is out and failed
// when the time runs out. A few hint panels walk a new player through the first jobs, and come back
// after two failed jobs in a row. The counts of completed and failed jobs are kept in the progress
// record.
//
// Call timing (idle play, the in-game screen in front): the first call after 10 s, later calls 45 s
// after the last one was accepted or declined, never within 5 s of the game being unpaused. The
// clock runs only while a fire engine is the active vehicle, and a call is made only while driving
// one: nothing else on the road can answer it.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/math/Vector3.h"

namespace sv {

class FireGroupHandler;
class UILabel;
class UISprite;
class UIWidget;

class FireMissionManager : public Behaviour {
 public:
  /// The first manager created; a later one leaves it in place. Cleared when that one is destroyed.
  static FireMissionManager* Instance;

  /// The fire locations (scene); an index is the location's job id. The choice of a call needs at
  /// least three.
  std::vector<Ref<FireGroupHandler>> FireGroups;
  bool IsMissionPrompted = false;
  bool IsInMission = false;
  /// Seconds since the running job was accepted.
  float TimeInMission = 0.0f;
  /// Seconds the running job allows.
  float MissionTotalTime = 0.0f;
  /// Seconds of idle play, all told.
  float TimeSinceLastMission = 0.0f;
  /// Seconds of idle play since the last call was accepted or declined.
  float TimeSinceLastMissionPrompt = 0.0f;
  /// Asks for the longer wait (70 s) before the next call. Nothing in this game sets it: a declined
  /// call is followed by the next one as an accepted one is.
  bool WasLastMissionDenied = false;
  Ref<FireGroupHandler> ActiveFireGroup;

  // The job's interface (scene).
  Ref<GameObject> MissionTimeContainer;
  Ref<UILabel> MissionTimeRemainingLabel;
  /// The shrinking time bar: its right edge is anchored at the share of the time left.
  Ref<UIWidget> MissionTimeRemainingInner;
  Ref<GameObject> MissionArrowContainer;
  /// Turned about its z axis to point at the fire.
  Ref<Transform> MissionArrowTransform;
  Ref<UILabel> MissionDistanceLabel;
  Ref<GameObject> MissionBriefContainer;
  Ref<UILabel> MissionBriefLabel;
  Ref<UISprite> MissionBriefIcon;
  Ref<GameObject> MissionPromptContainer;
  Ref<UILabel> MissionPromptLabel;
  Ref<UISprite> MissionPromptIcon;

  /// Jobs completed and failed, read from the progress record at the start.
  int TotalJobsCompleted = 0;
  int TotalJobsFailed = 0;
  /// Hint panels by the same index, for touch play and for controller play (scene): 0 the call, 1 at
  /// the fire, 3 back in after a completed job, 4 back in after a failed one.
  std::vector<Ref<GameObject>> TutorialsTouch;
  std::vector<Ref<GameObject>> TutorialsController;
  bool HasCompletedTutorial = false;
  bool HasHadInitialMissionPrompt = false;
  /// -1 idle, 0 call shown, 1 accepted, 2 driving to the fire, 3 at the fire (within 75 m),
  /// 6 completed, 7 failed, 8 waiting for the player to be back in the vehicle.
  int JobState = -1;
  int MissionFailsInRow = 0;
  int LastPlayedMissionId = -1;
  int LastPromptedMissionId = -1;
  /// Seconds since the game was last unpaused, as this manager has seen it.
  float TimeSincePaused = 0.0f;

  /// Seconds of idle play before the first call, before a call after a declined one (see
  /// WasLastMissionDenied) and before any other call.
  static constexpr float FirstCallDelay = 10.0f;
  static constexpr float DeniedCallDelay = 70.0f;
  static constexpr float CallDelay = 45.0f;
  /// Seconds the game must have been running since it was unpaused before a call.
  static constexpr float UnpausedBeforeCall = 5.0f;
  /// Metres from the fire at which the brief says to park, and beyond which it says to follow the
  /// arrow again.
  static constexpr float ParkDistance = 75.0f;
  static constexpr float FollowAgainDistance = 85.0f;

  /// A job was accepted at the location of this id; completed; failed with this reason.
  Event<int> JobAccepted;
  Event<> JobCompleted;
  Event<std::string_view> JobFailed;

  /// Offers a call at a location other than the last played and the last offered one.
  void PromptMission();
  /// The player's answers to a call; nothing without a call on screen.
  void AcceptMission();
  void DeclineMission();
  /// Takes a call off the screen to come back at the next chance (the player left the fire engine).
  void TempHidePrompt();
  void MissionComplete();
  /// Ends the job as failed; a toast "Job Failed!\n" + `Reason` unless `Silent`.
  void MissionFailed(std::string_view Reason, bool Silent);
  /// The job is over: its interface hidden, every location let go, the hints hidden.
  void Cleanup();
  /// Leaving the level: a call or a job ends uncounted and every location goes dark at once.
  void CleanupLevel();
  /// Shows or hides the time, arrow and brief together.
  void SetMissionUIActive(bool WantActive);
  /// Shows hint `Id` for the input in use (a controller's panels while one plays).
  void ShowTutorial(int Id);
  void HideTutorials();
  /// Metres from the active vehicle to the active location's centre, and the arrow's angle in degrees
  /// for the main camera's heading (0: straight ahead, negative: to the right).
  void TargetCalculations(float& TargetDistance, float& TargetDirection) const;

  /// "mm:ss" of whole minutes and seconds, each at least two digits (125.7 gives "02:05").
  static std::string FormatTime(float InTime);
  /// The distance label: one decimal below 1000 m, none from there ("523.4m", "1234m").
  static std::string FormatDistance(float metres);
  /// Seconds a job allows: 30 + 90 × clamp01(distance / 2000) + 10 per fire.
  static float TimeAllowed(float distance, int fires);

  /// The active vehicle carries a fire hose.
  static bool IsFireEngineActive();

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  /// The hints after a job ended; false when the frame's work stops there.
  bool UpdateAfterJob();
  void UpdateRunningJob(float dt);
  void UpdateIdle(float dt);
  void UpdateArrowAndDistance(float& distance);
  void SetBrief(std::string_view text);
  void SaveCounts();
  bool IsDriving() const;

  bool warnedNoLocations = false;
};

}  // namespace sv
