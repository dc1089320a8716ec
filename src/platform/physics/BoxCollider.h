#pragma once

#include "platform/physics/Collider.h"

namespace sv {

/// A box of `Size` metres centred on `Center` (object-local).
class BoxCollider : public Collider {
 public:
  Vector3 Center() const { return center; }
  void SetCenter(Vector3 value);
  Vector3 Size() const { return size; }
  void SetSize(Vector3 value);

 protected:
  std::unique_ptr<ColliderShape> CreateShape(Vector3 lossyScale, bool onBody) const override;

 private:
  Vector3 center;
  Vector3 size = Vector3::one();
};

}  // namespace sv
