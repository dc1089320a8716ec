/*
 * Refreshes the speed and siren labels late in each frame while the game screen is showing. A
 * label whose manual flag is set is left out, so text forced through UpdateLabel stays on it
 * instead of being overwritten.
 */
#include "screens/IngameLabelManager.h"

#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/ui/UILabel.h"
#include "screens/ScreenManager.h"

namespace sv {

IngameLabelManager* IngameLabelManager::Instance = nullptr;

void IngameLabelManager::Awake() {
  if (Instance == nullptr) Instance = this;
}

void IngameLabelManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

std::string IngameLabelManager::SpeedText(float speedMph) {
  // The sign is dropped so that reversing reads as a plain speed: −12.4 shows as 12 mph.
  return "[b]Speed:[/b] " + std::to_string(Mathf::RoundToInt(std::fabs(speedMph))) + " mph";
}

void IngameLabelManager::LateUpdate() {
  if (!ScreenManager::Instance || !ScreenManager::Instance->IsIngame()) return;
  if (!SpeedLabelManualUpdate && SpeedLabel) UpdateLabel(LabelType::Speed, "");
  if (!SirenLabelManualUpdate && SirenLabel) UpdateLabel(LabelType::Siren, "");
}

void IngameLabelManager::UpdateLabel(LabelType Label, std::string_view ForceLabel) {
  UILabel* label = (Label == LabelType::Speed ? SpeedLabel : SirenLabel).Get();
  if (!label) return;
  // Empty text asks for the computed value, so it cannot be used to blank a label.
  if (!ForceLabel.empty()) {
    label->SetText(ForceLabel);
    return;
  }
  label->SetText(Label == LabelType::Speed ? SpeedText(ActiveVehicleSpeed) : ActiveSirenTypeName);
}

}  // namespace sv
