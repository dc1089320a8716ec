#pragma once
// A progress bar the player sets: pressing it jumps the value to the pointer, dragging follows the
// pointer along the fill direction, and releasing reports OnDragFinished once.
// The slider catches pointers itself (it is interactive from creation).

#include "platform/core/Event.h"
#include "platform/ui/IPointerHandler.h"
#include "platform/ui/UIProgressBar.h"

namespace sv {

class UISlider : public UIProgressBar, public IPointerHandler {
 public:
  UISlider();

  /// Fires once when the pointer that set the value is released.
  Event<> OnDragFinished;

  void OnPress(bool down) override;
  void OnDrag(Vector2 delta) override;

 private:
  int activePointer = -1;
};

}  // namespace sv
