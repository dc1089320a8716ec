#pragma once
// One entry a game controller can highlight on a screen: a button (its sprite and its ButtonHandler),
// the sensitivity slider, or a house-advert tile.

#include <functional>

#include "platform/core/GameObject.h"
#include "platform/math/Color.h"

namespace sv {

class ButtonHandler;
class UISprite;
class UITexture;

struct ScreenButtons {
  /// Tinted while highlighted; may be empty.
  Ref<UISprite> ButtonSprite;
  /// Run when the entry is confirmed; may be empty.
  Ref<ButtonHandler> ButtonEvent;
  /// This entry is the sensitivity slider: left and right move it.
  bool IsTurnSensitivity = false;
  /// A house-advert tile: its picture and what confirming it does.
  Ref<UITexture> IASTexture;
  std::function<void()> IASHandler;

  /// The colour the entry had when the handler was created.
  Color DefaultColor() const { return defaultColor; }

 private:
  friend class ScreenOptionHighlightHandler;
  Color defaultColor = Color::white();
};

}  // namespace sv
