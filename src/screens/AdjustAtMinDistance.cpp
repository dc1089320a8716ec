/*
 * Measures one side of a widget against the facing edge of a target and re-anchors that side when
 * the gap is too small. Awake records the anchor and size that later passes compare with or
 * restore, and SelectedRunOn picks the one callback that triggers a pass. Without its own widget
 * or a target, a pass does nothing.
 */
#include "screens/AdjustAtMinDistance.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/math/Mathf.h"

namespace sv {

void AdjustAtMinDistance::Awake() {
  UIWidget* widget = GetGameObject().GetComponent<UIWidget>();
  if (!widget) {
    Log::Warning("ui: AdjustAtMinDistance on '" + GetGameObject().Name() + "' has no widget to move");
    return;
  }
  self = widget;
  initialAnchor = widget->GetAnchor(WidgetSide());
  initialWidth = widget->Width();
  initialHeight = widget->Height();
  // Must come after the recording above, since the pass reads the initial size and anchor.
  if (SelectedRunOn == RunOn::Awake) UpdateDistance();
}

void AdjustAtMinDistance::Start() {
  if (SelectedRunOn == RunOn::Start) UpdateDistance();
}

void AdjustAtMinDistance::OnEnable() {
  if (SelectedRunOn == RunOn::OnEnable) UpdateDistance();
}

void AdjustAtMinDistance::Update() {
  if (SelectedRunOn == RunOn::Update) UpdateDistance();
}

UIWidget::Side AdjustAtMinDistance::WidgetSide() const {
  switch (SelfSideToAdjust) {
    case Sides::Left: return UIWidget::Side::Left;
    case Sides::Right: return UIWidget::Side::Right;
    case Sides::Top: return UIWidget::Side::Top;
    case Sides::Bottom: return UIWidget::Side::Bottom;
  }
  // Reached only by a value outside the enumerators.
  return UIWidget::Side::Left;
}

void AdjustAtMinDistance::UpdateDistance() {
  UIWidget* widget = self.Get();
  UIWidget* target = TargetWidget.Get();
  if (!widget || !target) return;
  const UIWidget::Side side = WidgetSide();

  // A widget that grew (longer text, say) no longer fits the squeezed place: give it its own back.
  if (widget->Width() > initialWidth || widget->Height() > initialHeight) {
    widget->SetAnchor(side, initialAnchor);
    widget->UpdateAnchors();
    return;
  }

  // Corners: lower-left, upper-left, upper-right, lower-right; compared in the target's local space.
  const auto corners = widget->WorldCorners();
  const Transform& targetSpace = target->GetTransform();
  const Vector2 pivot = target->PivotOffset();
  float position = 0.0f;
  float edge = 0.0f;
  // The side faces the target's opposite edge, measured from its pivot: a target 200 wide with
  // pivot 0.5 has its right edge at 100, which a left side is held against, and its left edge at
  // −100, for a right side.
  switch (SelfSideToAdjust) {
    case Sides::Left:
      position = targetSpace.InverseTransformPoint(corners[0]).x;
      edge = (1.0f - pivot.x) * target->Width();
      break;
    case Sides::Bottom:
      position = targetSpace.InverseTransformPoint(corners[0]).y;
      edge = (1.0f - pivot.y) * target->Height();
      break;
    case Sides::Right:
      position = targetSpace.InverseTransformPoint(corners[2]).x;
      edge = -pivot.x * target->Width();
      break;
    case Sides::Top:
      position = targetSpace.InverseTransformPoint(corners[2]).y;
      edge = -pivot.y * target->Height();
      break;
  }
  // Whole units keep tiny fractions left by the transform from deciding the comparison.
  position = Mathf::Round(position);
  edge = Mathf::Round(edge);

  const bool leftOrBottom = SelfSideToAdjust == Sides::Left || SelfSideToAdjust == Sides::Bottom;
  if (leftOrBottom) {
    // With edge 100 and margin 10, a side at 105 is anchored 10 past the edge, while one at 120
    // keeps its anchor. Equality counts as too close, so a side already at 110 stays attached.
    if (position <= edge + MarginDistance) widget->SetAnchor(side, target, 1.0f, MarginDistance);
  } else if (position >= edge - MarginDistance) {
    // Mirrored, so the offset is negative: with edge −100 and margin 10, a side at −105 is moved
    // back to −110.
    widget->SetAnchor(side, target, 0.0f, -MarginDistance);
  }
  widget->UpdateAnchors();
}

}  // namespace sv
