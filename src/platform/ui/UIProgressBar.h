#pragma once
// A bar showing a value in 0..1. The bar itself is the full-size background; an optional foreground
// widget shows the filled part (its draw region, or its fill amount for a filled sprite) and an
// optional thumb is placed at the value.

#include "platform/core/Event.h"
#include "platform/ui/UIWidget.h"

namespace sv {

class UIProgressBar : public UIWidget {
 public:
  enum class FillDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  /// 0..1.
  float Value() const { return value; }
  /// Clamped to 0..1 (and snapped to the steps, if any); OnChange fires when the value changes.
  void SetValue(float v) { Set(v, true); }
  /// As SetValue; without `notify` the visuals follow but OnChange stays silent.
  void Set(float v, bool notify);

  /// 0 or 1: continuous; n ≥ 2: the value snaps to n evenly spaced stops.
  int NumberOfSteps() const { return steps; }
  void SetNumberOfSteps(int value) { steps = value < 0 ? 0 : value; }
  FillDirection GetFillDirection() const { return direction; }
  void SetFillDirection(FillDirection value) { direction = value; }
  bool IsHorizontal() const {
    return direction == FillDirection::LeftToRight || direction == FillDirection::RightToLeft;
  }

  UIWidget* Foreground() const { return foreground.Get(); }
  void SetForeground(UIWidget* widget) { foreground = widget; }
  UIWidget* Thumb() const { return thumb.Get(); }
  void SetThumb(UIWidget* widget) { thumb = widget; }
  /// Brings the foreground and thumb in line with the value.
  virtual void ForceUpdate();

  /// Fires after the value changed through SetValue/Set(…, true) or the pointer.
  Event<> OnChange;
  /// The bar whose OnChange is being delivered; null outside it.
  static UIProgressBar* Current();

  /// The value at a point on the screen (pixels), along the fill direction, clamped to 0..1.
  float ScreenToValue(Vector2 screenPixels) const;

 protected:
  void OnEnable() override;

 private:
  float Snap(float v) const;

  float value = 1.0f;
  int steps = 0;
  FillDirection direction = FillDirection::LeftToRight;
  Ref<UIWidget> foreground;
  Ref<UIWidget> thumb;
};

}  // namespace sv
