#include "platform/ui/UISlider.h"

#include "platform/ui/UIEventSystem.h"

namespace sv {

UISlider::UISlider() { SetInteractive(true); }

void UISlider::OnPress(bool down) {
  const UIEventSystem::PointerState* pointer = UIEventSystem::CurrentPointer();
  if (!pointer) return;
  if (down) {
    // The newest finger on the slider owns it; an earlier one no longer moves it.
    activePointer = pointer->id;
    SetValue(ScreenToValue(pointer->position));
  } else if (pointer->id == activePointer) {
    activePointer = -1;
    OnDragFinished.Invoke();
  }
}

void UISlider::OnDrag(Vector2) {
  const UIEventSystem::PointerState* pointer = UIEventSystem::CurrentPointer();
  if (pointer && pointer->id == activePointer) SetValue(ScreenToValue(pointer->position));
}

}  // namespace sv
