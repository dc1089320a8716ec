#pragma once
// Shows the job's scene set-up (wreck, patients, props) and passes straight on; the job's end hides it.

#include "missions/MissionComponent.h"
#include "missions/MissionSetup.h"
#include "platform/core/Object.h"

namespace sv {

class GameObject;

class LoadMission : public MissionComponent {
 public:
  /// The set-up object the world built from `setup`.
  Ref<GameObject> missionObject;
  /// What the set-up holds (authored).
  MissionSetup setup;

  LoadMission() : MissionComponent(ComponentType::LoadMission) {}
  using MissionComponent::MissionComponent;

  void StartComponent(NewAmbulanceMissionManager* missionManager) override;
  void CleanUp() override;
};

}  // namespace sv
