/*
 * Starts the drive to the scene and adapts the time limit. The zone is chosen before the base
 * start runs, and the brief and the scaling follow only when the job has an active MissionInfo.
 */
#include "missions/AmbulanceDestinationComponent.h"

#include "missions/AmbulanceMission.h"
#include "missions/MissionInfo.h"
#include "missions/MissionTrigger.h"
#include "missions/NewAmbulanceMissionManager.h"
#include "persistence/SaveDataManager.h"
#include "platform/core/GameObject.h"
#include "platform/math/Mathf.h"
#include "vehicles/VehicleData.h"

namespace sv {

void AmbulanceDestinationComponent::StartComponent(NewAmbulanceMissionManager* manager) {
  destination = setDestination.Target;
  BaseAmbulanceDestinationComponent::StartComponent(manager);
  MissionInfo* info = manager->ActiveMissionInfo();
  if (!info) return;
  manager->SetMissionBrief(info->GetDestinationBrief());
  const VehicleData* vehicle = manager->Vehicle();
  const MissionTrigger* zone = destination.Get();
  // Without a vehicle or a zone the distance counts as 0, which adds no time.
  const float distance = vehicle && zone ? Vector3::Distance(vehicle->Container->GetTransform().Position(),
                                                             zone->GetTransform().Position())
                                         : 0.0f;
  const SaveDataManager* save = SaveDataManager::Instance;
  // With no save data the player is treated as having no completed job before this one, so the 1.5
  // factor applies.
  const bool previous = save && save->PlayerAnalytics.PreviousMissionCompleted;
  const int inRow = save ? save->PlayerAnalytics.MissionsCompletedInRow : 0;
  info->duration = ScaledDuration(info->duration, distance, previous, inRow);
}

float AmbulanceDestinationComponent::ScaledDuration(float duration, float distance,
                                                    bool previousMissionCompleted,
                                                    int missionsCompletedInRow) {
  // The two factors multiply. For 120 seconds, 550 m and two jobs in a row, far is 1 + 0.5 * 0.5 =
  // 1.25 and record is 1 - 0.5 * 0.4 = 0.8, giving 120 seconds again.
  const float far = 1.0f + 0.5f * Mathf::Clamp01((distance - 300.0f) / 500.0f);
  const float record = previousMissionCompleted
                           ? 1.0f - 0.5f * Mathf::Clamp01(static_cast<float>(missionsCompletedInRow) / 5.0f)
                           : 1.5f;
  return duration * far * record;
}

}  // namespace sv
