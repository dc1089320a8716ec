#pragma once
// Keeps its object beside another: every frame at FollowObject's position plus Offset plus FollowObject's
// right axis (one metre to its right).

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/math/Vector3.h"

namespace sv {

class Transform;

class FollowTransform : public Behaviour {
 public:
  /// The object followed; nothing moves while it is empty (scene).
  Ref<Transform> FollowObject;
  /// World offset added to the followed position, metres.
  Vector3 Offset;

 protected:
  void Update() override;
};

}  // namespace sv
