#pragma once
// Bends a chain of joints so that it reaches toward a destination while every segment keeps its rest
// length: each frame, from the joint nearest the destination back to the first, a joint turns to aim
// at the next (its rest rotation turned by the change of aim). The first joint bends down at most 20°.
// While disabled the chain is back in the pose it had at start.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace sv {

class GameObject;

class FixedIKController : public Behaviour {
 public:
  /// Degrees the first joint may bend down (local x) at most.
  static constexpr float FirstJointMaxPitch = 20.0f;
  /// After the animators and the driver's arms have posed the bones for the frame.
  static constexpr int ExecutionOrderValue = 200;

  /// The chain, root first, each a child of the one before (scene).
  std::vector<Ref<GameObject>> joints;
  /// What the chain reaches for (scene).
  Ref<GameObject> destination;
  /// Made at start, one per segment.
  std::vector<Quaternion> rotationOffsets;
  std::vector<float> lengths;
  std::vector<Vector3> originalPositions;

 protected:
  int ExecutionOrder() const override { return ExecutionOrderValue; }
  void Start() override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  bool Ready() const;
  void Reach();

  std::vector<Quaternion> restRotations;  // the joints' local rotations at start
  bool started = false;
};

}  // namespace sv
