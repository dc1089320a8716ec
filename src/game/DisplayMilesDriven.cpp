/*
 * Builds the mileage text and writes it to the label on the same object when enabled; the figures
 * then stand until the next enable.
 */
#include "game/DisplayMilesDriven.h"

#include "platform/core/GameObject.h"
#include "platform/ui/UILabel.h"
#include "vehicles/VehicleFormat.h"
#include "vehicles/VehicleManager.h"

namespace sv {

std::string DisplayMilesDriven::Text(float totalMiles, float sessionMiles) {
  return "[FFEE00][b]" + FormatGeneral(totalMiles) + "[/b][-] total miles driven\n[sup][FFBB00]" +
         FormatGeneral(sessionMiles) + "[-] this session[/sup]";
}

void DisplayMilesDriven::OnEnable() {
  UILabel* label = GetGameObject().GetComponent<UILabel>();
  const VehicleManager* manager = VehicleManager::Instance;
  // Without a label or a vehicle manager the text stays as it was.
  if (label && manager) label->SetText(Text(manager->TotalDriveDistance, manager->TotalDriveDistanceSession));
}

}  // namespace sv
