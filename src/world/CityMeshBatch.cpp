/*
 * Turns boxes, planes, columns, buildings and terrain grids into triangles in one growing pair of
 * vertex and index arrays. Boxes and planes go through Add, which scales and moves a ready mesh;
 * columns and buildings are put together corner by corner with Face and Triangle; terrain is
 * sampled from a height function. Each piece offsets its indices by the vertex count before it, so
 * shapes can be added in any order. Take and TakePacked turn the arrays into a mesh and leave them
 * empty.
 */
#include "world/CityMeshBatch.h"

#include <cstdint>
#include <utility>

namespace sv {

namespace {

const Mesh& UnitBox() {
  static const std::shared_ptr<Mesh> box = Mesh::Box();
  return *box;
}

const Mesh& UnitPlane() {
  static const std::shared_ptr<Mesh> plane = Mesh::Plane();
  return *plane;
}

}  // namespace

void CityMeshBatch::Add(const Mesh& part, Vector3 offset, Vector3 scale, Color color) {
  const auto base = static_cast<uint32_t>(vertices.size());
  for (size_t i = 0; i < part.positions.size(); ++i) {
    const Vector3 p = part.positions[i];
    // Normals follow the inverse scale; a zero axis (a flat part) keeps its normal as it is.
    Vector3 n = i < part.normals.size() ? part.normals[i] : Vector3::up();
    n = {scale.x != 0.0f ? n.x / scale.x : n.x, scale.y != 0.0f ? n.y / scale.y : n.y,
         scale.z != 0.0f ? n.z / scale.z : n.z};
    Push({p.x * scale.x + offset.x, p.y * scale.y + offset.y, p.z * scale.z + offset.z}, n.Normalized(), color,
         i < part.uvs.size() ? part.uvs[i] : Vector2{});
  }
  // The part's indices count from its own first vertex: with 24 vertices already held, its index 3
  // becomes 27.
  for (uint32_t index : part.indices) indices.push_back(base + index);
}

void CityMeshBatch::AddBox(Vector3 centre, Vector3 size, Color top, Color sides) {
  const size_t first = vertices.size();
  Add(UnitBox(), centre, size, sides);
  // Only the vertices this call added are looked at, so earlier shapes keep their colours. A box's
  // normals lie along the axes, so only the top face's pass 0.5.
  for (size_t i = first; i < vertices.size(); ++i)
    if (vertices[i].Normal().y > 0.5f) vertices[i].SetColor(top);
}

void CityMeshBatch::AddQuad(Vector3 centre, float width, float length, Color color, bool uAlongZ) {
  const size_t first = vertices.size();
  Add(UnitPlane(), centre, {width, 1.0f, length}, color);
  if (uAlongZ)
    for (size_t i = first; i < vertices.size(); ++i) std::swap(vertices[i].u, vertices[i].v);
}

void CityMeshBatch::AddColumn(Vector3 base, Vector3 size, Color color) {
  const float x0 = base.x - size.x * 0.5f, x1 = base.x + size.x * 0.5f;
  const float z0 = base.z - size.z * 0.5f, z1 = base.z + size.z * 0.5f;
  const float y0 = base.y, y1 = base.y + size.y;
  Face({x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}, {x1, y0, z0}, color);
  Face({x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}, {x0, y0, z1}, color);
  Face({x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0}, {x0, y0, z0}, color);
  Face({x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}, color);
}

void CityMeshBatch::Face(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Color color) {
  const auto base = static_cast<uint32_t>(vertices.size());
  // The corner order decides which way the face looks: a (0,0,0), b (0,3,0), c (4,3,0) give
  // (0,0,-12), so it faces -z. The fourth corner is taken to lie in the same plane.
  const Vector3 n = Vector3::Cross(b - a, c - a).Normalized();
  Push(a, n, color, {0, 0});
  Push(b, n, color, {0, 1});
  Push(c, n, color, {1, 1});
  Push(d, n, color, {1, 0});
  indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void CityMeshBatch::Triangle(Vector3 a, Vector3 b, Vector3 c, Color color) {
  const auto base = static_cast<uint32_t>(vertices.size());
  const Vector3 n = Vector3::Cross(b - a, c - a).Normalized();
  Push(a, n, color, {0, 0});
  Push(b, n, color, {0.5f, 1});
  Push(c, n, color, {1, 0});
  indices.insert(indices.end(), {base, base + 1, base + 2});
}

void CityMeshBatch::AddBuilding(Vector3 base, Vector3 size, float roof, Color walls, Color roofColor) {
  const float x0 = base.x - size.x * 0.5f, x1 = base.x + size.x * 0.5f;
  const float z0 = base.z - size.z * 0.5f, z1 = base.z + size.z * 0.5f;
  const float y0 = base.y, y1 = base.y + size.y, top = y1 + roof;
  Face({x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}, {x1, y0, z0}, walls);
  Face({x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}, {x0, y0, z1}, walls);
  Face({x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0}, {x0, y0, z0}, walls);
  Face({x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}, walls);
  // Without a pitch, `top` goes unused and one face closes the walls.
  if (roof <= 0.0f) {
    Face({x0, y1, z0}, {x0, y1, z1}, {x1, y1, z1}, {x1, y1, z0}, roofColor);
  } else if (size.x >= size.z) {
    // The ridge runs along x over the middle of z, also when both sides are equal. Walls 6 high
    // with a roof of 3 put the eaves at 6 and the ridge at 9; the gable triangles take the wall
    // colour.
    const float zm = base.z;
    Face({x0, y1, z0}, {x0, top, zm}, {x1, top, zm}, {x1, y1, z0}, roofColor);
    Face({x1, y1, z1}, {x1, top, zm}, {x0, top, zm}, {x0, y1, z1}, roofColor);
    Triangle({x0, y1, z1}, {x0, top, zm}, {x0, y1, z0}, walls);
    Triangle({x1, y1, z0}, {x1, top, zm}, {x1, y1, z1}, walls);
  } else {
    const float xm = base.x;
    Face({x0, y1, z1}, {xm, top, z1}, {xm, top, z0}, {x0, y1, z0}, roofColor);
    Face({x1, y1, z0}, {xm, top, z0}, {xm, top, z1}, {x1, y1, z1}, roofColor);
    Triangle({x0, y1, z0}, {xm, top, z0}, {x1, y1, z0}, walls);
    Triangle({x1, y1, z1}, {xm, top, z1}, {x0, y1, z1}, walls);
  }
}

void CityMeshBatch::AddTerrain(const CityRect& area, int nx, int nz, const std::function<float(float, float)>& height,
                               const std::function<Color(float, float, float)>& color) {
  const auto first = static_cast<uint32_t>(vertices.size());
  // Both counts must be at least 1, as they divide the area: 100 metres in 4 cells gives steps of
  // 25 and 5 points.
  const float sx = area.Size().x / static_cast<float>(nx), sz = area.Size().y / static_cast<float>(nz);
  for (int iz = 0; iz <= nz; ++iz) {
    for (int ix = 0; ix <= nx; ++ix) {
      // The last point takes the edge itself, since rounding in the multiplied steps could leave a
      // crack beside the next grid.
      const float x = ix == nx ? area.Max.x : area.Min.x + sx * static_cast<float>(ix);
      const float z = iz == nz ? area.Max.y : area.Min.y + sz * static_cast<float>(iz);
      const float y = height(x, z);
      // The normal from the slopes either side.
      const float dx = (height(x + 0.5f * sx, z) - height(x - 0.5f * sx, z)) / sx;
      // At the border these samples fall half a step outside the area, so `height` must give
      // sensible values there too.
      const float dz = (height(x, z + 0.5f * sz) - height(x, z - 0.5f * sz)) / sz;
      Push({x, y, z}, Vector3(-dx, 1.0f, -dz).Normalized(), color(x, z, y),
           {static_cast<float>(ix), static_cast<float>(iz)});
    }
  }
  const auto row = static_cast<uint32_t>(nx + 1);
  for (int iz = 0; iz < nz; ++iz)
    for (int ix = 0; ix < nx; ++ix) {
      // `b` is the point one row further along z. With nx = 4 a row holds 5 points, so cell (1, 2)
      // has a = first + 11 and b = first + 16.
      const uint32_t a = first + static_cast<uint32_t>(iz) * row + static_cast<uint32_t>(ix), b = a + row;
      indices.insert(indices.end(), {a, b, b + 1, a, b + 1, a + 1});
    }
}

std::vector<Vector3> CityMeshBatch::Positions() const {
  std::vector<Vector3> out;
  out.reserve(vertices.size());
  for (const CompactVertex& v : vertices) out.push_back(v.Position());
  return out;
}

std::shared_ptr<Mesh> CityMeshBatch::Take() {
  auto out = std::make_shared<Mesh>();
  out->positions.reserve(vertices.size());
  out->normals.reserve(vertices.size());
  out->colors.reserve(vertices.size());
  out->uvs.reserve(vertices.size());
  for (const CompactVertex& v : vertices) {
    out->positions.push_back(v.Position());
    out->normals.push_back(v.Normal().Normalized());
    out->colors.push_back(v.GetColor());
    out->uvs.push_back(v.Uv());
  }
  out->indices = std::move(indices);
  out->MarkChanged();
  vertices = {};
  // A moved-from vector has no promised contents, so it is emptied explicitly before the batch is
  // used again.
  indices = {};
  return out;
}

std::shared_ptr<Mesh> CityMeshBatch::TakePacked() {
  std::shared_ptr<Mesh> out = Mesh::Packed(vertices, indices);
  vertices = {};
  indices = {};
  return out;
}

}  // namespace sv
