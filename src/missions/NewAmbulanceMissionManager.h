#pragma once
// Runs one ambulance job at a time as a sequence of mission components. It chooses the next job
// (the sets in a shuffled rotation, a random job of each), runs a private copy of it, starts its steps
// one after another, keeps the stay-here conditions that steps leave behind and jumps back when one
// fails, keeps the compass, the distance and the "People Saved" counter up to date, and ends the job
// as completed or lost. The mission controller calls PrepareMission, StartMission and Lose here and is
// told of a completed job through its Win.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "missions/AmbulanceMission.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/math/Vector3.h"

namespace sv {

class GameObject;
class MissionInfo;
class MissionSet;
class MissionTrigger;
class PlayerHandler;
class Transform;
class UILabel;
class UITweener;
struct VehicleData;

class NewAmbulanceMissionManager : public Behaviour {
 public:
  /// The pools of alternative jobs (scene). The rotation is drawn from them at Start, or at the first
  /// PrepareMission if that comes first.
  std::vector<Ref<MissionSet>> missionSets;
  /// Turned to point at the mission target (scene; may be empty).
  Ref<Transform> MissionCompass;
  /// Shows the distance to the target, "12m" (scene; may be empty).
  Ref<UILabel> DistanceLabel;
  /// Holds the brief every step writes (scene; may be empty).
  Ref<UILabel> MissionBriefLabel;
  /// Replayed from its beginning whenever a job starts (scene; may be empty).
  Ref<UITweener> MissionBriefTween;
  Ref<GameObject> PeopleSavedContainer;
  Ref<UILabel> PeopleSavedLabel;
  /// The hospital's drop-off zone (scene); the nearest of `hospitalDestinations` when there are several.
  Ref<MissionTrigger> _hospitalDestination;
  /// Every hospital drop-off zone of the map in use (scene; may be empty).
  std::vector<Ref<MissionTrigger>> hospitalDestinations;
  /// The job sets and the hospitals of each map; index = map ID (scene). SetActiveMap takes one.
  struct MapJobs {
    std::vector<Ref<MissionSet>> sets;
    std::vector<Ref<MissionTrigger>> hospitals;
  };
  std::vector<MapJobs> maps;
  /// Interface hidden while the player is inside an interior or busy at the patient (scene).
  std::vector<Ref<GameObject>> interiorLocked;
  /// Developer override of the next job: `debugSet`'s variant at `debugIndex`.
  bool useDebugSet = false;
  Ref<MissionSet> debugSet;
  int debugIndex = 0;

  /// World position the compass and the distance point at; set by the steps.
  std::optional<Vector3> MissionTarget;
  /// The running copy of the job; kept after the job ends until the next start.
  std::unique_ptr<AmbulanceMission> activeMission;
  /// The job the next start copies (the template itself).
  std::shared_ptr<const AmbulanceMission> preparedMission;
  int activeComponentIndex = 0;
  bool InMission = false;
  /// Patients delivered in this job.
  int PeopleSaved = 0;
  /// Oldest first.
  std::vector<AmbulanceMission::Condition> conditionStack;
  /// The sets in their rotating order.
  std::vector<Ref<MissionSet>> missionSetOrder;

  /// The game's use-tool and interact buttons, as the flow hears them; the steps subscribe while they
  /// wait for a press and unsubscribe when they close.
  Event<> OnToolUsed;
  Event<> OnInteractUsed;

  /// The five toasts of a completed job, one chosen at random.
  static const std::array<std::string_view, 5> CompletedTexts;

  /// The active vehicle's record, or null while there is no vehicle manager or no vehicle.
  VehicleData* Vehicle() const;
  /// The player on foot, the game manager's (scene; may be empty).
  Ref<PlayerHandler> player;
  PlayerHandler* Player() const { return player.Get(); }
  /// Where the player is: the active vehicle's root object while driving, else the player on foot;
  /// null when neither exists.
  Transform* ActiveTransform() const;

  AmbulanceMission* ActiveMission() const { return activeMission.get(); }
  /// activeMission[activeComponentIndex]; null without a job or past its end.
  MissionComponent* ActiveComponent() const;
  /// The running job's MissionInfo once its step started; null otherwise.
  MissionInfo* ActiveMissionInfo() const;
  const std::string& MissionBrief() const { return brief; }
  void SetMissionBrief(std::string_view text);
  /// The drop-off zone the hospital run goes to: of several, the one nearest the ambulance.
  MissionTrigger* HospitalDestination() const;
  /// Takes the jobs and hospitals of map `mapId` for the next jobs, in a fresh shuffled rotation. The
  /// running job (if any) is not touched. An ID without jobs leaves none to prepare.
  void SetActiveMap(int mapId);

  /// Rotates the set order by one and prepares a random job of the set that was first (or the debug
  /// override). Without any job it logs once and leaves the prepared job as it was.
  void PrepareMission();
  /// Copies the prepared job (preparing one first when there is none) and starts its first step; the
  /// data-only steps pass straight on up to the first step that waits. Nothing when there is no job.
  void StartMission();
  /// Closes the active step when `closeLast`, then starts step `newIndex` (-1: the next one), or
  /// completes the job past the last. Only while a job runs.
  void MoveToComponent(bool closeLast, int newIndex);
  /// Pushes a condition whose jump index is the active step (steps call this from their close).
  void AddCondition(AmbulanceMission::Condition::ConditionDelegate conditionDelegate);
  /// Drops the newest condition; on an empty stack it logs and does nothing.
  void PopCondition();
  /// The list is exhausted: cleans every step up and tells the mission controller the job was won.
  void CompleteMission();
  /// The job failed or the level is left: the active step is emergency-closed and every step up to it
  /// cleaned up. Nothing when no job runs.
  void Lose();
  /// Shows (true) or hides every object of interiorLocked.
  void ChangeReturnToVehicleUI(bool state);

  /// Turns the compass to the target as seen from `from` and writes the whole metres to it.
  void UpdateCompass(const Transform& from) const;
  /// The compass's turn about the view axis for a target at `local` in the frame of the one looking,
  /// degrees in [-180, 180]; 0 straight ahead, positive to the right.
  static float CompassAngle(Vector3 local);

 protected:
  void Start() override;
  void Update() override;

 private:
  void BuildSetOrder();
  void CheckConditions();
  void UpdatePeopleSaved() const;

  std::string brief;
  bool setOrderBuilt = false;
};

}  // namespace sv
