/*
 * Shows a message at full opacity, then fades it out by panel alpha. Show restarts the clock, so a
 * new message gets its full time, and unscaled time keeps the fade running at a zero time scale.
 */
#include "game/SystemToastPanel.h"

#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIPanel.h"

namespace sv {

SystemToastPanel* SystemToastPanel::Instance = nullptr;

void SystemToastPanel::Awake() {
  if (!Instance) Instance = this;
  SetAlpha(0.0f);
}

void SystemToastPanel::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void SystemToastPanel::Show(std::string_view message) {
  text = message;
  if (UILabel* label = Label.Get()) label->SetText(text);
  shownFor = 0.0f;
  SetAlpha(1.0f);
}

void SystemToastPanel::Update() {
  if (!IsShowing()) return;
  shownFor += Time::UnscaledDeltaTime();
  const float fading = shownFor - ShowSeconds;
  // With FadeSeconds at 2, half a second into the fade gives 0.75; a zero fade time hides the
  // panel at once without dividing by zero.
  SetAlpha(fading <= 0.0f ? 1.0f : 1.0f - Mathf::Clamp01(FadeSeconds > 0.0f ? fading / FadeSeconds : 1.0f));
}

void SystemToastPanel::SetAlpha(float alpha) {
  if (UIPanel* panel = Container.Get()) panel->SetAlpha(alpha);
}

}  // namespace sv
