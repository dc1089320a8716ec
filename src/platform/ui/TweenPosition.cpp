/*
 * Places the object on the line through from and to, unclamped.
 */
#include "platform/ui/TweenPosition.h"

#include "platform/core/Transform.h"

namespace sv {

void TweenPosition::OnUpdate(float value, bool) {
  GetTransform().SetLocalPosition(Vector3::LerpUnclamped(from, to, value));
}

}  // namespace sv
