#pragma once

#include <memory>
#include <vector>

#include "platform/physics/Collider.h"

namespace sv {

/// A triangle mesh in object-local coordinates. Static meshes collide as exact triangles; on a
/// Rigidbody, or with `Convex` set, the convex hull of the vertices is used. The physics reads the
/// arrays in place (a town's worth of them is not copied into the physics engine).
class MeshCollider : public Collider {
 public:
  /// `triangles` holds three vertex indices per triangle. Indices out of range drop their
  /// triangle (with one log line); an empty mesh collides with nothing.
  void SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles);
  const std::vector<Vector3>& Vertices() const { return data->vertices; }
  const std::vector<int>& Triangles() const { return data->triangles; }
  bool Convex() const { return convex; }
  void SetConvex(bool value);

 protected:
  std::unique_ptr<ColliderShape> CreateShape(Vector3 lossyScale, bool onBody) const override;

 private:
  struct Data {
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
  };
  // Shared with the shape built from it, which may outlive a SetMesh until the physics rebuilds it.
  std::shared_ptr<const Data> data = std::make_shared<const Data>();
  bool convex = false;
};

}  // namespace sv
