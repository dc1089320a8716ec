#pragma once
// The rules a whole job keeps beyond each step's own fields (see AmbulanceMissionFile.h). The first
// broken rule throws a ContentError whose place reads like the file's ("missionComponents[4].Tool").

namespace sv {

class AmbulanceMission;

void CheckMissionRules(const AmbulanceMission& mission);

}  // namespace sv
