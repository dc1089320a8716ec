#pragma once
// One job-file entry of "missionComponents" read into a component of its kind, and written back:
//
//   {"type": "PersonDestination", "setDestination": "site/accident/3/patient/0",
//    "injuredInfoReference": "Patient", "addPersistantCondition": true}
//
// "type" is the ComponentType's name; the other members are the kind's authored fields under their own
// names. References to the scene are map place names; references to other steps are names of the job's
// MissionInfo table. Absent fields keep the kind's defaults.

#include <memory>

#include "missions/MissionComponent.h"

namespace sv {

class ContentNode;
class ContentValue;

/// Throws a ContentError naming the place of the first fault.
std::unique_ptr<MissionComponent> ReadMissionComponent(const ContentValue& entry);
ContentNode WriteMissionComponent(const MissionComponent& component);

}  // namespace sv
