/*
 * Holds the bar's value and turns it into visuals and back. Set snaps the value, calls ForceUpdate
 * to lay out the foreground and thumb, and only then fires OnChange, so listeners see the bar
 * already updated. ScreenToValue does the reverse, from a screen point to a value, without
 * snapping.
 */
#include "platform/ui/UIProgressBar.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/math/Mathf.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UISprite.h"

namespace sv {
namespace {
UIProgressBar* current = nullptr;
}

UIProgressBar* UIProgressBar::Current() { return current; }

float UIProgressBar::Snap(float v) const {
  // NaN becomes 0; it would otherwise compare unequal to itself and count as a change on every
  // Set.
  v = std::isnan(v) ? 0.0f : Mathf::Clamp01(v);
  // With 5 steps, 0.3 becomes round(1.2) / 4 = 0.25.
  if (steps > 1) v = Mathf::Round(v * static_cast<float>(steps - 1)) / static_cast<float>(steps - 1);
  return v;
}

void UIProgressBar::Set(float v, bool notify) {
  v = Snap(v);
  // Compared after snapping: with 5 steps, going from 0.3 to 0.2 stays at 0.25 and fires nothing.
  const bool changed = v != value;
  value = v;
  ForceUpdate();
  if (!changed || !notify) return;
  UIProgressBar* previous = current;
  current = this;
  OnChange.Invoke();
  current = previous;
}

void UIProgressBar::ForceUpdate() {
  if (UIWidget* fg = foreground.Get()) {
    auto* sprite = dynamic_cast<UISprite*>(fg);
    if (sprite && sprite->GetType() == UISprite::Type::Filled) {
      sprite->SetFillAmount(value);
    } else {
      switch (direction) {
        case FillDirection::LeftToRight: fg->SetDrawRegion({0.0f, 0.0f, value, 1.0f}); break;
        // The region starts at 1 - value to stay against the right edge: 0.25 shows 0.75 to 1.
        case FillDirection::RightToLeft: fg->SetDrawRegion({1.0f - value, 0.0f, value, 1.0f}); break;
        case FillDirection::BottomToTop: fg->SetDrawRegion({0.0f, 0.0f, 1.0f, value}); break;
        case FillDirection::TopToBottom: fg->SetDrawRegion({0.0f, 1.0f - value, 1.0f, value}); break;
      }
    }
  }
  if (UIWidget* th = thumb.Get()) {
    const Rect r = LocalRect();
    Vector3 local(r.Center().x, r.Center().y, 0.0f);
    switch (direction) {
      case FillDirection::LeftToRight: local.x = r.XMin() + value * r.width; break;
      case FillDirection::RightToLeft: local.x = r.XMax() - value * r.width; break;
      case FillDirection::BottomToTop: local.y = r.YMin() + value * r.height; break;
      case FillDirection::TopToBottom: local.y = r.YMax() - value * r.height; break;
    }
    // The thumb may have a different parent from the bar, so the point goes through world space
    // into that parent's space. Its own z is kept.
    const Vector3 world = GetTransform().TransformPoint(local);
    const Transform* parent = th->GetTransform().Parent();
    Vector3 p = parent ? parent->InverseTransformPoint(world) : world;
    p.z = th->GetTransform().LocalPosition().z;
    th->GetTransform().SetLocalPosition(p);
  }
}

float UIProgressBar::ScreenToValue(Vector2 screenPixels) const {
  const UIRoot* root = Root();
  Vector3 world(screenPixels.x, screenPixels.y, 0.0f);
  if (root) world = root->GetTransform().TransformPoint(Vector3(root->ScreenToRoot(screenPixels)));
  const Vector3 local = GetTransform().InverseTransformPoint(world);
  const Rect r = LocalRect();
  float t = 0.0f;
  if (IsHorizontal()) {
    t = r.width > 0.0f ? (local.x - r.XMin()) / r.width : 0.0f;
  } else {
    t = r.height > 0.0f ? (local.y - r.YMin()) / r.height : 0.0f;
  }
  // Measured from the left or bottom, then flipped: 30 along a width of 120 is 0.25, or 0.75 for
  // RightToLeft. A bar without size gives 0 before the flip.
  if (direction == FillDirection::RightToLeft || direction == FillDirection::TopToBottom) t = 1.0f - t;
  return Mathf::Clamp01(t);
}

void UIProgressBar::OnEnable() {
  UIWidget::OnEnable();
  ForceUpdate();
}

}  // namespace sv
