/*
 * Keeps one toast on the HUD and feeds it from a queue. ShowMessage starts a toast or stores it;
 * Update drives Animate only while the in-game screen is in front, and Animate moves the panel's
 * alpha and starts the next stored toast when the current one ends. IsMessageVisible decides
 * between showing and queueing.
 */
#include "screens/IngameMessageManager.h"

#include <algorithm>

#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIPanel.h"
#include "screens/ScreenManager.h"

namespace sv {

IngameMessageManager* IngameMessageManager::Instance = nullptr;

void IngameMessageManager::Awake() {
  if (Instance == nullptr) Instance = this;
  if (UIPanel* panel = MessageContainer.Get()) panel->SetAlpha(0.0f);
  if (UILabel* label = MessageLabel.Get()) label->SetText("");
}

void IngameMessageManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

// A forced toast discards the one on show without putting it back in the queue, and the waiting
// toasts stay. Resetting alpha and display time makes the fade-in start over.
void IngameMessageManager::ShowMessage(std::string_view Message, float TimeUntilFade, float TimeOfFadeInOut,
                                       bool ForceShow) {
  if (!IsMessageVisible || ForceShow) {
    // Raised before the state below changes, so a handler still sees the previous text and
    // visibility.
    MessageShown.Invoke();
    if (UIPanel* panel = MessageContainer.Get()) panel->SetAlpha(0.0f);
    if (UILabel* label = MessageLabel.Get()) label->SetText(Message);
    ActiveMessageDisplayTime = 0.0f;
    ActiveMessageFadeTime = TimeUntilFade;
    FadeInOutTime = TimeOfFadeInOut;
    IsMessageVisible = true;
    return;
  }
  // Compares only with waiting toasts, so the text now on show can be queued once more.
  const bool alreadyQueued =
      std::any_of(MessageQueue.begin(), MessageQueue.end(),
                  [&](const QueuedIngameMessageStorage& q) { return q.Message == Message; });
  if (!alreadyQueued) MessageQueue.push_back({std::string(Message), TimeUntilFade, TimeOfFadeInOut});
}

// Expects no toast to be up; otherwise ShowMessage would put this one at the back of the queue
// again.
void IngameMessageManager::ShowNextQueuedMessage() {
  if (MessageQueue.empty()) return;
  // Moved out before the erase because ShowMessage takes a view, which must not point into the
  // removed element.
  QueuedIngameMessageStorage next = std::move(MessageQueue.front());
  MessageQueue.erase(MessageQueue.begin());
  ShowMessage(next.Message, next.TimeUntilFade, next.TimeOfFadeInOut, false);
}

void IngameMessageManager::Update() {
  const bool ingame = ScreenManager::Instance && ScreenManager::Instance->IsIngame();
  // A toast belongs to the HUD: over a menu or the pause screen it would cover their titles, and it
  // waits there anyway, frozen, until play resumes.
  if (UIPanel* panel = MessageContainer.Get()) panel->GetGameObject().SetActive(ingame);
  if (!ingame) return;
  Animate(Time::DeltaTime());
}

// With the default times of 5 and 1 the toast fades in until 1 s, holds until 5 s and is gone at 6
// s. A 0.02 s frame moves alpha by 0.02.
void IngameMessageManager::Animate(float deltaTime) {
  const float end = ActiveMessageFadeTime + FadeInOutTime;
  if (ActiveMessageDisplayTime >= end) return;
  ActiveMessageDisplayTime += deltaTime;

  UIPanel* panel = MessageContainer.Get();
  const float alpha = panel ? panel->Alpha() : 0.0f;
  // A fade of no length jumps straight to its end.
  const float step = FadeInOutTime > 0.0f ? deltaTime / FadeInOutTime : 1.0f;
  // Tested before the fade-in, so the fade-out wins when TimeUntilFade is shorter than the fade
  // itself.
  if (ActiveMessageDisplayTime >= ActiveMessageFadeTime && alpha > 0.0f) {
    if (panel) panel->SetAlpha(Mathf::Clamp01(alpha - step));
  } else if (ActiveMessageDisplayTime <= FadeInOutTime && alpha < 1.0f) {
    if (panel) panel->SetAlpha(Mathf::Clamp01(alpha + step));
  }

  if (ActiveMessageDisplayTime >= end) {
    // Cleared first, or ShowMessage would queue the next toast instead of showing it.
    IsMessageVisible = false;
    ShowNextQueuedMessage();
  }
}

}  // namespace sv
