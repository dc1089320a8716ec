#pragma once
// A rope made of jointed points: it measures its length and draws the line through its points.
// The points themselves (RopeJoint) follow their anchors or hang between their neighbours.

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/math/Vector3.h"

namespace sv {

class LineRenderer;
class Transform;

class RopeHandler : public Behaviour {
 public:
  /// The first handler created; a later one leaves it in place. Cleared when that one is destroyed.
  static RopeHandler* Instance;

  /// The rope's points, in order along it.
  std::vector<Ref<Transform>> RopeJoints;
  /// Draws the line through the points each frame; may be empty (the line is still measured).
  Ref<LineRenderer> RopeRenderer;
  /// Metres along the rope through all its points, as of the last frame.
  float CurRopeDistance = 0.0f;
  /// Layers the free points settle on (the on-foot player's ground layers).
  uint32_t GroundLayers = 0;
  /// The player holding the rope; a free point starts where the player stands. Empty: it starts where
  /// it is (scene).
  Ref<Transform> PlayerTransform;

  /// The line through the points (world metres) as of the last frame, as RopeRenderer shows it.
  const std::vector<Vector3>& RopeLine() const { return ropeLine; }
  /// CurRopeDistance divided by the number of points (0 without points).
  float GetRopeJointDistance() const;

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  std::vector<Vector3> ropeLine;
};

}  // namespace sv
