#pragma once
// Loading the treated patient onto the stretcher: waits for the stretcher tool and a press of the
// use-tool button, then swaps the figure at the scene for the one on the stretcher. The hint pointers
// lead to the tools button, the stretcher in the open panel, then the use-tool button.

#include <string>

#include "missions/MissionComponent.h"

namespace sv {

class InjuredInfo;

class LoadOntoStretcher : public MissionComponent {
 public:
  /// The name under which the job lists the patient's InjuredInfo (authored).
  std::string injuredInfoReference;
  /// Found by that name on start.
  InjuredInfo* injuredInfo = nullptr;
  /// The stretcher is the selected tool.
  bool readyToUse = false;
  /// The patient was loaded.
  bool onStretcher = false;

  LoadOntoStretcher() : MissionComponent(ComponentType::LoadOntoStretcher) {}
  using MissionComponent::MissionComponent;

  /// "Load them onto the stretcher." with an empty stretcher; passes straight on when the patient was
  /// loaded before a jump back. Either way the patient shows a pulse again from here on.
  void StartComponent(NewAmbulanceMissionManager* missionManager) override;
  /// The pointers and readyToUse.
  void UpdateComponent() override;
  void CloseComponent() override;
  /// The job was lost while loading: the player is let go and the return-to-vehicle controls come back.
  void EmergencyCloseComponent() override;
  /// Brings the figure at the scene back.
  void CleanUp() override;
  /// One press of the use-tool button: with the stretcher in hand the patient is loaded.
  void UseStretcher();

  /// Degrees the player looks down at the loaded stretcher.
  static constexpr float LookDownDegrees = 14.0f;

 private:
  void StopListening();
};

}  // namespace sv
