/*
 * Keeps the speed and siren captions current while the in-game screen is up. Update picks the
 * labels that are due, and UpdateLabel writes one of them, from the text passed in or, when that
 * is empty, from the game manager's links. A label whose manual flag is set changes only through
 * direct UpdateLabel calls.
 */
#include "game/IngameLabelManager.h"

#include <cmath>

#include "game/GameManager.h"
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

// The sign is dropped before rounding, so a speed of -12.4 shows as 12 mph.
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
  // Forced text lasts only until the next in-game Update unless that label's manual flag is set.
  if (!ForceLabel.empty()) {
    label->SetText(ForceLabel);
    return;
  }
  // The vehicles sit above this folder; the game manager's links reach them. Without vehicles nothing
  // moves and no siren sounds.
  const GameManagerLinks* links = GameManager::Instance ? &GameManager::Instance->Links : nullptr;
  if (Label == LabelType::Speed) {
    const float speed = links && links->ActiveVehicleSpeed ? links->ActiveVehicleSpeed() : 0.0f;
    label->SetText(SpeedText(speed));
  } else {
    label->SetText(links && links->ActiveSirenTypeName ? links->ActiveSirenTypeName() : "None");
  }
}

}  // namespace sv
