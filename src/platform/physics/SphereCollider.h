#pragma once

#include "platform/physics/Collider.h"

namespace sv {

/// A sphere of `Radius` metres around `Center`; the largest axis of the scale scales the radius.
class SphereCollider : public Collider {
 public:
  Vector3 Center() const { return center; }
  void SetCenter(Vector3 value);
  float Radius() const { return radius; }
  void SetRadius(float value);

 protected:
  std::unique_ptr<ColliderShape> CreateShape(Vector3 lossyScale, bool onBody) const override;

 private:
  Vector3 center;
  float radius = 0.5f;
};

}  // namespace sv
