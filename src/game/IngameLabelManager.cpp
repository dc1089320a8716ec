#include "game/IngameLabelManager.h"

#include <cmath>

#include "game/ScreenManager.h"
#include "platform/math/Mathf.h"
#include "platform/ui/UILabel.h"

namespace sv {

IngameLabelManager* IngameLabelManager::Instance = nullptr;

void IngameLabelManager::Awake() {
  if (Instance == nullptr) Instance = this;
}

void IngameLabelManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

std::string IngameLabelManager::SpeedText(float speedMph) {
  return "[b]Speed:[/b] " + std::to_string(Mathf::RoundToInt(std::fabs(speedMph))) + " mph";
}

void IngameLabelManager::Update() {
  if (!ScreenManager::Instance || !ScreenManager::Instance->IsIngame()) return;
  if (!SpeedLabelManualUpdate && SpeedLabel) UpdateLabel(LabelType::Speed, "");
  if (!SirenLabelManualUpdate && SirenLabel) UpdateLabel(LabelType::Siren, "");
}

void IngameLabelManager::UpdateLabel(LabelType Label, std::string_view ForceLabel) {
  UILabel* label = (Label == LabelType::Speed ? SpeedLabel : SirenLabel).Get();
  if (!label) return;
  if (!ForceLabel.empty()) {
    label->SetText(ForceLabel);
    return;
  }
  if (Label == LabelType::Speed) {
    // VehicleManager::GetSpeed() (the active vehicle's speed in mph) joins here once vehicles exist;
    // until then nothing moves.
    label->SetText(SpeedText(0.0f));
  } else {
    // The active vehicle's siren type name (VehicleManager::GetActiveVehicle) joins here once vehicles
    // exist; until then there is no siren.
    label->SetText("None");
  }
}

}  // namespace sv
