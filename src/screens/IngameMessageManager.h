#pragma once
// One short toast at a time on the in-game HUD, faded in and out; further toasts wait in a queue
// without duplicates. The toast runs on game time and only while the in-game screen is in front, so
// a paused game (or a menu) freezes it.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "screens/QueuedIngameMessageStorage.h"

namespace sv {

class UILabel;
class UIPanel;

class IngameMessageManager : public Behaviour {
 public:
  /// The first manager created; a later one leaves it in place.
  static IngameMessageManager* Instance;

  /// The toast's panel; its alpha is the toast's visibility (scene).
  Ref<UIPanel> MessageContainer;
  /// The toast text (scene).
  Ref<UILabel> MessageLabel;
  /// Raised each time a toast starts to show (the game flow sounds the notification beep).
  Event<> MessageShown;

  /// Shows `Message` now when no toast is up or `ForceShow` is set (a forced toast replaces the current
  /// one at once); otherwise queues it, unless a queued toast has exactly the same text.
  /// Times in seconds of game time: `TimeUntilFade` from start to fade-out, `TimeOfFadeInOut` per fade.
  void ShowMessage(std::string_view Message, float TimeUntilFade = 5.0f, float TimeOfFadeInOut = 1.0f,
                   bool ForceShow = false);
  /// Starts the oldest queued toast (not forced) and removes it from the queue; nothing when empty.
  void ShowNextQueuedMessage();

  bool IsShowingMessage() const { return IsMessageVisible; }
  /// The waiting toasts, oldest first.
  const std::vector<QueuedIngameMessageStorage>& QueuedMessages() const { return MessageQueue; }

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Animate(float deltaTime);

  float ActiveMessageDisplayTime = 0.0f;
  float ActiveMessageFadeTime = 0.0f;
  float FadeInOutTime = 0.0f;
  bool IsMessageVisible = false;
  std::vector<QueuedIngameMessageStorage> MessageQueue;
};

}  // namespace sv
