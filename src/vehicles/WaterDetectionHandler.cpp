/*
 * Matches triggers by tag alone, so entering or leaving one not tagged "Water" leaves the flag as
 * it was.
 */
#include "vehicles/WaterDetectionHandler.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace sv {

void WaterDetectionHandler::OnTriggerEnter(Collider& other) {
  if (other.GetGameObject().CompareTag("Water")) isInWater = true;
}

void WaterDetectionHandler::OnTriggerExit(Collider& other) {
  if (other.GetGameObject().CompareTag("Water")) isInWater = false;
}

}  // namespace sv
