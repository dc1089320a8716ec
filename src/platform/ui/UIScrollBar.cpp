/*
 * Turns a value and a visible fraction into a thumb on a track, and pointer input back into a
 * value. The thumb starts at value * (1 - barSize), and the press and drag code inverts that same
 * relation, so the three must change together.
 */
#include "platform/ui/UIScrollBar.h"

#include "platform/math/Mathf.h"
#include "platform/ui/UIEventSystem.h"

namespace sv {

UIScrollBar::UIScrollBar() { SetInteractive(true); }

void UIScrollBar::SetBarSize(float value) {
  barSize = Mathf::Clamp01(value);
  ForceUpdate();
}

void UIScrollBar::ForceUpdate() {
  UIWidget* fg = Foreground();
  if (!fg) return;
  // With value 0.25 and barSize 0.2 the thumb starts at 0.2; the reversed directions mirror it to
  // 1 - 0.2 - 0.2 = 0.6.
  const float start = Value() * (1.0f - barSize);
  switch (GetFillDirection()) {
    case FillDirection::LeftToRight: fg->SetDrawRegion({start, 0.0f, barSize, 1.0f}); break;
    case FillDirection::RightToLeft: fg->SetDrawRegion({1.0f - start - barSize, 0.0f, barSize, 1.0f}); break;
    case FillDirection::BottomToTop: fg->SetDrawRegion({0.0f, start, 1.0f, barSize}); break;
    case FillDirection::TopToBottom: fg->SetDrawRegion({0.0f, 1.0f - start - barSize, 1.0f, barSize}); break;
  }
}

void UIScrollBar::OnPress(bool down) {
  const UIEventSystem::PointerState* pointer = UIEventSystem::CurrentPointer();
  if (!pointer) return;
  if (down) {
    activePointer = pointer->id;
    const float t = ScreenToValue(pointer->position);
    const float start = Value() * (1.0f - barSize);
    // A full-size thumb has no free track, and the test also prevents a division by zero. With
    // barSize 0.2, a press at 0.7 gives (0.7 - 0.1) / 0.8 = 0.75.
    if ((t < start || t > start + barSize) && barSize < 1.0f)
      SetValue((t - 0.5f * barSize) / (1.0f - barSize));  // centre the thumb on the pointer
  } else if (pointer->id == activePointer) {
    activePointer = -1;
    OnDragFinished.Invoke();
  }
}

void UIScrollBar::OnDrag(Vector2 delta) {
  const UIEventSystem::PointerState* pointer = UIEventSystem::CurrentPointer();
  if (!pointer || pointer->id != activePointer) return;
  const Rect screen = ScreenRect();
  // On a 200 pixel bar with barSize 0.2 the free track is 160 pixels, so a 40 pixel drag changes
  // the value by 0.25.
  const float track = (IsHorizontal() ? screen.width : screen.height) * (1.0f - barSize);
  if (track <= 0.0f) return;
  float d = IsHorizontal() ? delta.x : delta.y;
  if (GetFillDirection() == FillDirection::RightToLeft || GetFillDirection() == FillDirection::TopToBottom)
    d = -d;
  SetValue(Value() + d / track);
}

}  // namespace sv
