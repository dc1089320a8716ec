#pragma once
// Where the desktop shows the system's short messages ("Now using ... for game input!", "You can only
// change controls while playing in touch mode!"): one line over whatever screen is up, on real time,
// so the menus and a paused game show it too. A new message replaces the one showing.

#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace sv {

class UILabel;
class UIPanel;

class SystemToastPanel : public Behaviour {
 public:
  /// The first panel created; a later one leaves it in place. Cleared when that one is destroyed.
  static SystemToastPanel* Instance;

  /// The panel whose alpha shows the message, and its text (scene).
  Ref<UIPanel> Container;
  Ref<UILabel> Label;
  /// Real-time seconds a message stays fully shown, then fades out.
  float ShowSeconds = 3.0f;
  float FadeSeconds = 0.5f;

  /// Shows `text` now, from fully visible. Main thread, any time.
  void Show(std::string_view text);
  bool IsShowing() const { return shownFor < ShowSeconds + FadeSeconds; }
  const std::string& Text() const { return text; }

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void SetAlpha(float alpha);

  std::string text;
  float shownFor = 1e9f;
};

}  // namespace sv
