#pragma once
// One step of an ambulance job, or a data-only entry the steps read. Components are plain data kept
// inside a job (AmbulanceMission), each with its concrete kind; the job driver copies the authored job
// whole when it starts one, so a running job never changes the asset.
//
// The job driver runs one component at a time:
//   StartComponent  the component becomes the active step (it may complete inside this call);
//   UpdateComponent once per frame while it is the active step;
//   CloseComponent  it completed and the job moves on (also when a failed persistent condition sends the
//                   job back while it is active);
//   EmergencyCloseComponent  the job was lost while it was active;
//   CleanUp         the job ended: undo what the step did to the scene.
// A component reports completion with TriggerNextComponent. Every override of StartComponent runs the
// base start first (destination steps choose their destination, then run it).

#include <memory>

#include "platform/core/Object.h"

namespace sv {

class NewAmbulanceMissionManager;

class MissionComponent {
 public:
  /// The kind tag of a component; the value is what job files and tools store.
  enum class ComponentType : int {
    NoType = 0,
    AmbulanceDestination = 1,
    FPSDesination = 2,
    InjuredInfo = 3,
    HealPerson = 4,
    MissionInfo = 5,
    PersonDestination = 6,
    LoadOntoStretcher = 7,
    PopPersistantCondition = 8,
    BackdoorDestination = 9,
    HospitalDestination = 10,
    LoadMission = 11,
    StretcherObstacles = 12,
    AmbulanceDestructable = 13,
    EnterInterior = 14,
    ExitInterior = 15,
    PlayerDestructable = 16,
  };
  static constexpr int ComponentTypeCount = 17;

  /// The kind of this component.
  ComponentType type = ComponentType::NoType;
  /// The kind it was created as; differs from `type` only after an authoring tool changed `type`.
  ComponentType oldType = ComponentType::NoType;
  /// The running job driver; empty until the component is started.
  Ref<NewAmbulanceMissionManager> missionManager;

  MissionComponent() = default;
  explicit MissionComponent(ComponentType newType) : type(newType), oldType(newType) {}
  MissionComponent(const MissionComponent&) = default;
  MissionComponent& operator=(const MissionComponent&) = default;
  virtual ~MissionComponent() = default;

  /// Stores `missionManager` here and as the game's active job driver. Called by the driver only.
  virtual void StartComponent(NewAmbulanceMissionManager* missionManager);
  virtual void UpdateComponent() {}
  virtual void CloseComponent() {}
  virtual void EmergencyCloseComponent() {}
  virtual void CleanUp() {}

  /// A new component of the class that `type` names, `type` and `oldType` set to it; defaults as
  /// authored (MissionInfo 150 s and one person, the destructables' briefs). Out of range: a plain one.
  static std::unique_ptr<MissionComponent> NewOfType(ComponentType type);
  /// A copy of `component` of its own class (the class `oldType` names), fields and all.
  static std::unique_ptr<MissionComponent> Copy(const MissionComponent& component);
  bool TypeChanged() const { return type != oldType; }
  /// Closes this step and starts the next one; nothing unless this is the job's running step.
  void TriggerNextComponent();

  /// The job driver that started the newest step; empty when there is none or it is gone. The game
  /// manager's `activeMissionManager` reads this.
  static NewAmbulanceMissionManager* ActiveMissionManager();
  static void SetActiveMissionManager(NewAmbulanceMissionManager* manager);
};

}  // namespace sv
