#pragma once
// A tappable interface sprite of a mini-game: reports the finger (or mouse button) going down on it
// and coming up again. Put it on an object with an interactive widget under a UI root that has an
// event system.

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/ui/IPointerHandler.h"

namespace sv {

class UISprite;

class QTEClickable : public Behaviour, public IPointerHandler {
 public:
  using ClickAction = Delegate<bool>;

  /// True when the finger goes down on the sprite, false when it is lifted (wherever it is then).
  Event<bool> Clicked;
  /// Its own sprite, taken when it is first activated (null when the object has none).
  Ref<UISprite> sprite;

  void OnPress(bool down) override { Clicked.Invoke(down); }

 protected:
  void Awake() override;
};

}  // namespace sv
