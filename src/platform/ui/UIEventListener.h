#pragma once
// A component that turns the pointer notifications of its object into Events, for code that would
// rather subscribe than derive from IPointerHandler.

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/ui/IPointerHandler.h"

namespace sv {

class UIEventListener : public Behaviour, public IPointerHandler {
 public:
  Event<> Clicked;
  Event<bool> Pressed;
  Event<> DoubleClicked;
  Event<> DragStarted;
  Event<Vector2> Dragged;
  Event<> DragEnded;
  Event<float> Scrolled;
  Event<bool> Hovered;

  /// The listener on `object`, added when missing.
  static UIEventListener& Get(GameObject& object);

  void OnClick() override { Clicked.Invoke(); }
  void OnPress(bool down) override { Pressed.Invoke(down); }
  void OnDoubleClick() override { DoubleClicked.Invoke(); }
  void OnDragStart() override { DragStarted.Invoke(); }
  void OnDrag(Vector2 delta) override { Dragged.Invoke(delta); }
  void OnDragEnd() override { DragEnded.Invoke(); }
  void OnScroll(float delta) override { Scrolled.Invoke(delta); }
  void OnHover(bool over) override { Hovered.Invoke(over); }
};

}  // namespace sv
