#pragma once
// The job's own data, placed first in its component list: the time limit, how many people there are to
// save, the kind of emergency and the table of names by which the steps find each other. Its start
// makes it the running job's `missionInfo` and passes straight on.

#include <string>
#include <vector>

#include "missions/MissionComponent.h"
#include "missions/MissionType.h"

namespace sv {

/// A name by which steps find a component of the job: the component at `index` of its list.
struct ComponentReference {
  std::string name;
  int index = 0;
};

class MissionInfo : public MissionComponent {
 public:
  std::vector<ComponentReference> componentReferences;
  MissionType missionType = MissionType::ACCIDENT_INJURED;
  /// The time limit, seconds; the drive-to-scene step scales it in place.
  float duration = 150.0f;
  /// Patients to deliver; above 1 the "People Saved" panel shows.
  int peopleToSave = 1;

  MissionInfo() : MissionComponent(ComponentType::MissionInfo) {}
  using MissionComponent::MissionComponent;

  void StartComponent(NewAmbulanceMissionManager* missionManager) override;

  /// What the drive-to-scene brief says for this kind of emergency and number of people.
  std::string GetDestinationBrief() const;
};

}  // namespace sv
