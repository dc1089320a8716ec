#pragma once
// Tweens the local position of its object (UI units for widgets).

#include "platform/math/Vector3.h"
#include "platform/ui/UITweener.h"

namespace sv {

class TweenPosition : public UITweener {
 public:
  Vector3 from;
  Vector3 to;

 protected:
  void OnUpdate(float value, bool isFinished) override;
};

}  // namespace sv
