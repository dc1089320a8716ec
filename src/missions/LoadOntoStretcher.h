#pragma once
// Loading the treated patient onto the stretcher: waits for the stretcher tool and a press. This holds
// the step's data; what it does comes with the stretcher.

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
};

}  // namespace sv
