#pragma once

#include <vector>

#include "platform/physics/Collider.h"

namespace sv {

/// A triangle mesh in object-local coordinates. Static meshes collide as exact triangles; on a
/// Rigidbody, or with `Convex` set, the convex hull of the vertices is used.
class MeshCollider : public Collider {
 public:
  /// `triangles` holds three vertex indices per triangle. Indices out of range drop their
  /// triangle (with one log line); an empty mesh collides with nothing.
  void SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles);
  const std::vector<Vector3>& Vertices() const { return vertices; }
  const std::vector<int>& Triangles() const { return triangles; }
  bool Convex() const { return convex; }
  void SetConvex(bool value);

 protected:
  std::unique_ptr<ColliderShape> CreateShape(Vector3 lossyScale, bool onBody) const override;

 private:
  std::vector<Vector3> vertices;
  std::vector<int> triangles;
  bool convex = false;
};

}  // namespace sv
