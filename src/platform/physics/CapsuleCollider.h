#pragma once

#include "platform/physics/Collider.h"

namespace sv {

/// A capsule of total `Height` (caps included) and `Radius`, along local x (0), y (1, default) or
/// z (2). A height below twice the radius gives a sphere.
class CapsuleCollider : public Collider {
 public:
  Vector3 Center() const { return center; }
  void SetCenter(Vector3 value);
  float Radius() const { return radius; }
  void SetRadius(float value);
  float Height() const { return height; }
  void SetHeight(float value);
  int Direction() const { return direction; }
  void SetDirection(int axis);

 protected:
  std::unique_ptr<ColliderShape> CreateShape(Vector3 lossyScale, bool onBody) const override;

 private:
  Vector3 center;
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;
};

}  // namespace sv
