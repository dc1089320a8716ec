/*
 * Sets the local scale between from and to, overshooting beyond 0..1.
 */
#include "platform/ui/TweenScale.h"

#include "platform/core/Transform.h"

namespace sv {

void TweenScale::OnUpdate(float value, bool) {
  GetTransform().SetLocalScale(Vector3::LerpUnclamped(from, to, value));
}

}  // namespace sv
