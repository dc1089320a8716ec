/*
 * Sets position alone, leaving rotation untouched; the sideways metre turns with the followed
 * object.
 */
#include "player/FollowTransform.h"

#include "platform/core/Transform.h"

namespace sv {

void FollowTransform::Update() {
  const Transform* followed = FollowObject.Get();
  if (!followed) return;
  GetTransform().SetPosition(followed->Position() + Offset + followed->Right());
}

}  // namespace sv
