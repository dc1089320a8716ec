#include "world/JobSiteBystanders.h"

#include "missions/MissionComponent.h"
#include "missions/NewAmbulanceMissionManager.h"
#include "people/Pedestrians.h"

namespace sv {

void JobSiteBystanders::Update() {
  Pedestrians* people = Pedestrians::Instance;
  const NewAmbulanceMissionManager* jobs = MissionComponent::ActiveMissionManager();
  if (!people) return;
  const bool running = jobs && jobs->InMission;
  if (!running) {
    if (watching) people->Disperse();
    watching = false;
    return;
  }
  // The first target of a job is where it happens; later ones (the hospital) are not.
  if (!watching && jobs->MissionTarget) {
    people->GatherAt(*jobs->MissionTarget);
    watching = true;
  }
}

}  // namespace sv
