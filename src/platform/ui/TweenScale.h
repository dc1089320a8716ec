#pragma once
// Tweens the local scale of its object.

#include "platform/math/Vector3.h"
#include "platform/ui/UITweener.h"

namespace sv {

class TweenScale : public UITweener {
 public:
  Vector3 from = Vector3::one();
  Vector3 to = Vector3::one();

 protected:
  void OnUpdate(float value, bool isFinished) override;
};

}  // namespace sv
