#pragma once
// Gathers many primitives into one mesh, so a district cell's buildings (or every lamp post in it) cost
// one draw call. Parts are placed by an offset and a per-axis scale in the batch's own frame and keep
// their uvs, so the renderer's patterns (windows, road markings) still read them. Kept in the renderer's
// compact vertex while it grows, so a whole town gathered at once takes half what mesh arrays would.

#include <functional>
#include <memory>
#include <vector>

#include "maps/CityLayout.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/render/CompactVertex.h"
#include "platform/render/Mesh.h"

namespace sv {

class CityMeshBatch {
 public:
  /// Appends `part` scaled by `scale` then moved by `offset`, every vertex coloured `color`.
  void Add(const Mesh& part, Vector3 offset, Vector3 scale, Color color);
  /// A box of `size` centred on `centre`: its top face `top`, its sides and bottom `sides`.
  void AddBox(Vector3 centre, Vector3 size, Color top, Color sides);
  void AddBox(Vector3 centre, Vector3 size, Color color) { AddBox(centre, size, color, color); }
  /// The four sides of a box standing on `base` (no top or bottom: a post or a trunk), `size` across.
  void AddColumn(Vector3 base, Vector3 size, Color color);
  /// A flat rectangle facing up at `centre`, `width` along x and `length` along z; u runs along x, or
  /// along z when `uAlongZ` (stripes then run the other way).
  void AddQuad(Vector3 centre, float width, float length, Color color, bool uAlongZ = false);
  /// A building standing on `base` (the middle of its footprint): four walls of `size` (x, wall
  /// height, z) and a flat roof, or with `roof` > 0 a pitched roof that high, its ridge along the longer
  /// side. No floor: nobody sees it.
  void AddBuilding(Vector3 base, Vector3 size, float roof, Color walls, Color roofColor);
  /// A grid of (nx + 1) x (nz + 1) points spread evenly over `area` (x, z), raised to `height(x, z)`
  /// and coloured `color(x, z, y)`, facing up. Its edges lie exactly on the area's, so grids side by
  /// side meet.
  void AddTerrain(const CityRect& area, int nx, int nz, const std::function<float(float, float)>& height,
                  const std::function<Color(float, float, float)>& color);

  bool Empty() const { return vertices.empty(); }
  size_t VertexCount() const { return vertices.size(); }
  size_t IndexCount() const { return indices.size(); }
  /// The positions gathered so far (what a collider made of the same shapes needs).
  std::vector<Vector3> Positions() const;
  const std::vector<uint32_t>& Indices() const { return indices; }
  /// The mesh gathered so far, as arrays; the batch starts empty again.
  std::shared_ptr<Mesh> Take();
  /// The same, packed (Mesh::Pack): for scenery nothing reads back.
  std::shared_ptr<Mesh> TakePacked();

 private:
  /// Corners clockwise seen from the front: lower-left, upper-left, upper-right, lower-right.
  void Face(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Color color);
  void Triangle(Vector3 a, Vector3 b, Vector3 c, Color color);

  void Push(Vector3 position, Vector3 normal, Color color, Vector2 uv) {
    vertices.push_back(CompactVertex::Make(position, normal, color, uv));
  }

  std::vector<CompactVertex> vertices;
  std::vector<uint32_t> indices;
};

}  // namespace sv
