#pragma once
// Keeps one side of its object's widget at least MarginDistance pixels away from another widget: when the
// side comes too close it is anchored just outside that widget. If the widget has grown beyond its size at
// creation, the side's original anchor is put back instead.

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/UIWidget.h"

namespace sv {

class AdjustAtMinDistance : public Behaviour {
 public:
  enum class Sides : int { Left = 0, Right = 1, Top = 2, Bottom = 3 };
  /// When UpdateDistance runs by itself.
  enum class RunOn : int { Awake = 0, Start = 1, OnEnable = 2, Update = 3 };

  /// The widget to keep away from (scene).
  Ref<UIWidget> TargetWidget;
  /// Pixels (UI units) to keep between the two.
  float MarginDistance = 0.0f;
  Sides SelfSideToAdjust = Sides::Left;
  RunOn SelectedRunOn = RunOn::Awake;

  /// Compares the side with the target's facing edge and re-anchors it; see the class comment.
  void UpdateDistance();

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void Update() override;

 private:
  UIWidget::Side WidgetSide() const;

  Ref<UIWidget> self;
  UIWidget::AnchorPoint initialAnchor;
  float initialWidth = 0.0f;
  float initialHeight = 0.0f;
};

}  // namespace sv
