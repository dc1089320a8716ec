#pragma once
// Triangle meshes on the CPU side: positions, normals, colours, uvs and indices. The renderer uploads a
// mesh the first time it is drawn and again whenever its revision changes. The builders make the
// primitives that the city and the vehicles are put together from, in metres, centred on the origin.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace sv {

class Mesh {
 public:
  std::vector<Vector3> positions;
  /// One per position, or empty (the renderer then computes flat normals).
  std::vector<Vector3> normals;
  /// One per position, or empty (white).
  std::vector<Color> colors;
  /// One per position, or empty (zero).
  std::vector<Vector2> uvs;
  /// Triangles, three indices each, wound clockwise seen from the front (the left-handed convention).
  std::vector<uint32_t> indices;

  /// Call after changing the arrays so the renderer uploads them again.
  void MarkChanged() { ++revision; }
  unsigned Revision() const { return revision; }
  /// Every array that is not empty has one entry per position, indices are in range and their
  /// count is a multiple of three.
  bool IsValid() const;
  /// Fills `normals` with area-weighted vertex normals from the triangles.
  void RecalculateNormals();
  /// Every vertex colour set to `color`.
  void SetColor(Color color);
  /// Smallest and largest position.
  void Bounds(Vector3& min, Vector3& max) const;
  /// The same, worked out once per revision: what culling asks every frame.
  void CachedBounds(Vector3& min, Vector3& max) const;

  /// A box of `size` metres. Each face has its own vertices, with uv (0, 0)..(1, 1).
  static std::shared_ptr<Mesh> Box(Vector3 size = Vector3::one());
  /// A cylinder along y, `height` tall, with caps; `segments` ≥ 3 around.
  static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 1.0f, int segments = 16);
  /// A flat rectangle in the xz plane facing +y, `width` along x, `length` along z; u runs along x
  /// and v along z, 0..1.
  static std::shared_ptr<Mesh> Plane(float width = 1.0f, float length = 1.0f);
  /// A UV sphere; `segments` ≥ 3 around, `rings` ≥ 2 from pole to pole.
  static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 16, int rings = 8);

 private:
  unsigned revision = 1;
  mutable unsigned boundsRevision = 0;
  mutable Vector3 boundsMin, boundsMax;
};

}  // namespace sv
