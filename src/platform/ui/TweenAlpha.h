#pragma once
// Tweens the alpha of the widget (or panel) on the same object.

#include "platform/ui/UITweener.h"

namespace sv {

class TweenAlpha : public UITweener {
 public:
  float from = 1.0f;
  float to = 1.0f;
  /// The widget's current alpha (1 without a widget).
  float Value() const;

 protected:
  void OnUpdate(float value, bool isFinished) override;
};

}  // namespace sv
