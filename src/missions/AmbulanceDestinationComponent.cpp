#include "missions/AmbulanceDestinationComponent.h"

#include "missions/AmbulanceMission.h"
#include "missions/MissionInfo.h"
#include "missions/NewAmbulanceMissionManager.h"
#include "platform/math/Mathf.h"

namespace sv {

void AmbulanceDestinationComponent::StartComponent(NewAmbulanceMissionManager* manager) {
  destination = setDestination.Target;
  BaseAmbulanceDestinationComponent::StartComponent(manager);
  if (MissionInfo* info = manager->ActiveMissionInfo()) manager->SetMissionBrief(info->GetDestinationBrief());
}

float AmbulanceDestinationComponent::ScaledDuration(float duration, float distance,
                                                    bool previousMissionCompleted,
                                                    int missionsCompletedInRow) {
  const float far = 1.0f + 0.5f * Mathf::Clamp01((distance - 300.0f) / 500.0f);
  const float record = previousMissionCompleted
                           ? 1.0f - 0.5f * Mathf::Clamp01(static_cast<float>(missionsCompletedInRow) / 5.0f)
                           : 1.5f;
  return duration * far * record;
}

}  // namespace sv
