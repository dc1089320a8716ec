#pragma once
// Tweens the colour of the widget on the same object (alpha included).

#include "platform/math/Color.h"
#include "platform/ui/UITweener.h"

namespace sv {

class TweenColor : public UITweener {
 public:
  Color from = Color::white();
  Color to = Color::white();
  /// The widget's current colour (white without a widget).
  Color Value() const;

 protected:
  void OnUpdate(float value, bool isFinished) override;
};

}  // namespace sv
