/*
 * Keeps the slider and the game manager's RotationSensitivity in step in both directions. Dragging
 * goes through OnProgressBarChange, which converts position to sensitivity; UpdateProgressBar
 * changes the sensitivity by a step and moves the slider to match. The two conversions are
 * inverses within their ranges, so a value survives the round trip apart from float rounding.
 */
#include "game/SensitivityBarHandler.h"

#include "game/GameManager.h"
#include "persistence/SaveDataManager.h"
#include "platform/math/Mathf.h"
#include "platform/ui/UISlider.h"

namespace sv {

SensitivityBarHandler* SensitivityBarHandler::Instance = nullptr;

float SensitivityBarHandler::PositionToSensitivity(float position) {
  const float p = Mathf::Clamp01(position);
  // Each half is scaled separately: position 0.25 gives 10 + 0.5 * 40 = 30, and 0.75 gives 50 +
  // 0.5 * 50 = 75.
  return p <= 0.5f ? 10.0f + p / 0.5f * 40.0f : 50.0f + (p - 0.5f) / 0.5f * 50.0f;
}

float SensitivityBarHandler::SensitivityToPosition(float sensitivity) {
  const float v = Mathf::Clamp(sensitivity, 10.0f, 100.0f);
  // The inverse, split at the same midpoint: 30 gives 20 / 40 * 0.5 = 0.25, and 75 gives 0.75.
  return v <= 50.0f ? (v - 10.0f) / 40.0f * 0.5f : 0.5f + (v - 50.0f) / 50.0f * 0.5f;
}

void SensitivityBarHandler::SaveSensitivity() {
  SaveDataManager* save = SaveDataManager::Instance;
  if (!save || !GameManager::Instance) return;
  save->SetRotationSensitivity(GameManager::Instance->RotationSensitivity);
}

void SensitivityBarHandler::Awake() {
  Instance = this;
  slider = GetGameObject().GetComponent<UISlider>();
  if (UISlider* s = slider.Get()) {
    s->OnChange += Delegate<>::Bind(this, &SensitivityBarHandler::OnProgressBarChange);
    s->OnDragFinished += Delegate<>::Bind(this, &SensitivityBarHandler::OnProgressBarFinished);
  }
}

void SensitivityBarHandler::OnDestroy() {
  if (UISlider* s = slider.Get()) {
    s->OnChange -= Delegate<>::Bind(this, &SensitivityBarHandler::OnProgressBarChange);
    s->OnDragFinished -= Delegate<>::Bind(this, &SensitivityBarHandler::OnProgressBarFinished);
  }
  if (Instance == this) Instance = nullptr;
}

// A zero step leaves an in-range sensitivity alone and only brings the slider to it.
void SensitivityBarHandler::OnEnable() { UpdateProgressBar(0.0f); }

float SensitivityBarHandler::UpdateProgressBar(float Delta) {
  GameManager* game = GameManager::Instance;
  // Without a game manager the step starts from 50. From 50, a Delta of 2 gives 50.5 and position
  // 0.505.
  const float v = (game ? game->RotationSensitivity : 50.0f) + 0.25f * Delta;
  const float position = v < 10.0f ? 0.0f : (v > 100.0f ? 1.0f : SensitivityToPosition(v));
  UISlider* s = slider.Get();
  if (s) {
    s->Set(position, true);
    s->ForceUpdate();
  }
  // The change notification only fires when the position moved; the value is kept in range either way.
  if (game) game->RotationSensitivity = Mathf::Clamp(v, 10.0f, 100.0f);
  return s ? s->Value() : position;
}

void SensitivityBarHandler::OnProgressBarChange() {
  const UIProgressBar* bar = UIProgressBar::Current();
  // Outside a notification that names a current bar, the handler's own slider is read.
  if (!bar) bar = slider.Get();
  if (bar && GameManager::Instance)
    GameManager::Instance->RotationSensitivity = PositionToSensitivity(bar->Value());
}

}  // namespace sv
