#pragma once
// A scroll bar: the value is the scroll position and BarSize the visible fraction; the foreground is
// the thumb of length BarSize placed at the value. Dragging moves the value by the drag distance over
// the free track; pressing the track outside the thumb jumps towards the pointer.

#include "platform/core/Event.h"
#include "platform/ui/IPointerHandler.h"
#include "platform/ui/UIProgressBar.h"

namespace sv {

class UIScrollBar : public UIProgressBar, public IPointerHandler {
 public:
  UIScrollBar();

  /// 0..1 (clamped): the part of the content that is visible.
  float BarSize() const { return barSize; }
  void SetBarSize(float value);

  /// Fires once when the dragging pointer is released.
  Event<> OnDragFinished;

  void OnPress(bool down) override;
  void OnDrag(Vector2 delta) override;

  /// The foreground is the thumb: BarSize long, placed by the value.
  void ForceUpdate() override;

 private:
  float barSize = 1.0f;
  int activePointer = -1;
};

}  // namespace sv
