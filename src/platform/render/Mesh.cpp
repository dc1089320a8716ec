/*
 * Checks and edits CPU-side triangle meshes, works out their bounds and builds the primitive
 * shapes. Edits end in MarkChanged, whose new revision makes the cached bounds stale and drops any
 * packed copy. The builders append vertices and indices to a fresh mesh, offsetting each index by
 * the vertices already there, and give every vertex a normal and a uv.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Mathf.h"

namespace sv {

bool Mesh::IsValid() const {
  const size_t n = positions.size();
  if ((!normals.empty() && normals.size() != n) || (!colors.empty() && colors.size() != n) ||
      (!uvs.empty() && uvs.size() != n) || indices.size() % 3 != 0)
    return false;
  // Passes for an empty index list, so a mesh without triangles, or without vertices, counts as
  // valid.
  return std::all_of(indices.begin(), indices.end(), [n](uint32_t i) { return i < n; });
}

void Mesh::RecalculateNormals() {
  normals.assign(positions.size(), Vector3::zero());
  // One or two leftover indices at the end are ignored, and triangles that point outside the
  // positions are skipped, so this also runs on a mesh that IsValid rejects.
  for (size_t t = 0; t + 2 < indices.size(); t += 3) {
    const uint32_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
    if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
    // Clockwise winding in a left-handed world: (b - a) x (c - a) points out of the front.
    const Vector3 n = Vector3::Cross(positions[b] - positions[a], positions[c] - positions[a]);
    // The cross product is twice as long as the triangle's area, so adding it before normalising
    // lets large triangles pull a shared vertex's normal harder than small ones.
    normals[a] += n;
    normals[b] += n;
    normals[c] += n;
  }
  for (Vector3& n : normals) n = n.Normalized();
  MarkChanged();
}

void Mesh::SetColor(Color color) {
  colors.assign(positions.size(), color);
  MarkChanged();
}

void Mesh::MarkChanged() {
  // CachedBounds compares this number with the one it stored, so a change to the positions without
  // this call leaves the old box in use.
  ++revision;
  packed.reset();
}

void Mesh::Bounds(Vector3& min, Vector3& max) const {
  // A packed mesh has freed its positions; SetPacked stored the box when it made the copy.
  if (packed) {
    min = boundsMin;
    max = boundsMax;
    return;
  }
  if (positions.empty()) {
    min = max = Vector3::zero();
    return;
  }
  min = max = positions[0];
  for (const Vector3& p : positions) {
    min = Vector3::Min(min, p);
    max = Vector3::Max(max, p);
  }
}

void Mesh::CachedBounds(Vector3& min, Vector3& max) const {
  // The stored revision starts at 0 and the mesh's at 1, so the first call computes the box.
  if (boundsRevision != revision) {
    Bounds(boundsMin, boundsMax);
    boundsRevision = revision;
  }
  min = boundsMin;
  max = boundsMax;
}

namespace {

// A quad from four corners given clockwise seen from the front.
void AddQuad(Mesh& m, Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 normal) {
  // Taken before the insert, so the second quad of a mesh starts at vertex 4 and its triangles are
  // 4, 5, 6 and 4, 6, 7.
  const auto base = static_cast<uint32_t>(m.positions.size());
  m.positions.insert(m.positions.end(), {a, b, c, d});
  m.normals.insert(m.normals.end(), {normal, normal, normal, normal});
  m.uvs.insert(m.uvs.end(), {Vector2(0, 0), Vector2(0, 1), Vector2(1, 1), Vector2(1, 0)});
  m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

}  // namespace

std::shared_ptr<Mesh> Mesh::Box(Vector3 size) {
  auto m = std::make_shared<Mesh>();
  // Corners lie half the size either side of the origin. Six faces of four vertices give 24
  // vertices and 36 indices; sharing corners would blend the face normals.
  const Vector3 h = size * 0.5f;
  // Each face: lower-left, upper-left, upper-right, lower-right as seen from outside.
  AddQuad(*m, {-h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, -h.y, -h.z}, Vector3::back());
  AddQuad(*m, {h.x, -h.y, h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, -h.y, h.z}, Vector3::forward());
  AddQuad(*m, {-h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, h.y, -h.z}, {-h.x, -h.y, -h.z}, Vector3::left());
  AddQuad(*m, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z}, {h.x, -h.y, h.z}, Vector3::right());
  AddQuad(*m, {-h.x, h.y, -h.z}, {-h.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z}, Vector3::up());
  AddQuad(*m, {-h.x, -h.y, h.z}, {-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, Vector3::down());
  return m;
}

std::shared_ptr<Mesh> Mesh::Plane(float width, float length) {
  auto m = std::make_shared<Mesh>();
  const float hx = width * 0.5f, hz = length * 0.5f;
  AddQuad(*m, {-hx, 0, -hz}, {-hx, 0, hz}, {hx, 0, hz}, {hx, 0, -hz}, Vector3::up());
  m->uvs = {Vector2(0, 0), Vector2(0, 1), Vector2(1, 1), Vector2(1, 0)};
  return m;
}

std::shared_ptr<Mesh> Mesh::Cylinder(float radius, float height, int segments) {
  // Fewer than three segments would enclose no volume.
  segments = std::max(3, segments);
  auto m = std::make_shared<Mesh>();
  const float hy = height * 0.5f;
  // Unit direction of edge i: 0 points to +z, and with 4 segments edge 1 points to +x. Edge
  // `segments` comes back to the start after a full turn.
  auto ring = [&](int i) {
    const float a = static_cast<float>(i) / static_cast<float>(segments) * 2.0f * Mathf::PI;
    return Vector3(std::sin(a), 0.0f, std::cos(a));
  };
  // Side: each segment its own quad with smooth normals at its edges.
  for (int i = 0; i < segments; ++i) {
    // The normals are these horizontal directions. Neighbouring quads compute the same direction
    // at their common edge, so the shading runs smoothly across it although the vertices are
    // separate.
    const Vector3 d0 = ring(i), d1 = ring(i + 1);
    const auto base = static_cast<uint32_t>(m->positions.size());
    const float u0 = static_cast<float>(i) / static_cast<float>(segments);
    const float u1 = static_cast<float>(i + 1) / static_cast<float>(segments);
    m->positions.insert(m->positions.end(),
                        {d0 * radius + Vector3(0, -hy, 0), d0 * radius + Vector3(0, hy, 0),
                         d1 * radius + Vector3(0, hy, 0), d1 * radius + Vector3(0, -hy, 0)});
    m->normals.insert(m->normals.end(), {d0, d0, d1, d1});
    m->uvs.insert(m->uvs.end(), {Vector2(u0, 0), Vector2(u0, 1), Vector2(u1, 1), Vector2(u1, 0)});
    // The angle turns from +z towards +x (clockwise seen from above), so seen from outside the next
    // edge lies to the left: bottom, next top, top is the clockwise order.
    m->indices.insert(m->indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
  }
  for (int cap = 0; cap < 2; ++cap) {
    const float y = cap == 0 ? hy : -hy;
    const Vector3 n = cap == 0 ? Vector3::up() : Vector3::down();
    // Each cap has its own vertices because its normals point along y, unlike the side's. With 16
    // segments the side has 64 vertices and each cap 18, 100 in all.
    const auto centre = static_cast<uint32_t>(m->positions.size());
    m->positions.push_back({0, y, 0});
    m->normals.push_back(n);
    m->uvs.push_back({0.5f, 0.5f});
    // One extra rim point repeats the first, so b = a + 1 below needs no wrap-around.
    for (int i = 0; i <= segments; ++i) {
      const Vector3 d = ring(i);
      m->positions.push_back(d * radius + Vector3(0, y, 0));
      m->normals.push_back(n);
      m->uvs.push_back({0.5f + d.x * 0.5f, 0.5f + d.z * 0.5f});
    }
    for (int i = 0; i < segments; ++i) {
      const uint32_t a = centre + 1 + static_cast<uint32_t>(i), b = a + 1;
      // The rim runs clockwise seen from above, which suits the top; the bottom is seen from
      // below, so its order is reversed.
      if (cap == 0)
        m->indices.insert(m->indices.end(), {centre, a, b});
      else
        m->indices.insert(m->indices.end(), {centre, b, a});
    }
  }
  return m;
}

std::shared_ptr<Mesh> Mesh::Sphere(float radius, int segments, int rings) {
  segments = std::max(3, segments);
  rings = std::max(2, rings);
  auto m = std::make_shared<Mesh>();
  for (int r = 0; r <= rings; ++r) {
    const float v = static_cast<float>(r) / static_cast<float>(rings);
    const float polar = v * Mathf::PI;  // 0 at the bottom pole
    // The last column repeats the first position with u = 1 instead of 0, so the texture does not
    // run backwards across the seam.
    for (int s = 0; s <= segments; ++s) {
      const float u = static_cast<float>(s) / static_cast<float>(segments);
      const float a = u * 2.0f * Mathf::PI;
      const Vector3 d(std::sin(polar) * std::sin(a), -std::cos(polar), std::sin(polar) * std::cos(a));
      m->positions.push_back(d * radius);
      m->normals.push_back(d);
      m->uvs.push_back({u, v});
    }
  }
  // With 16 segments a ring has 17 vertices, so ring 1, column 2 is vertex 19 and the one above it
  // is 36.
  const auto stride = static_cast<uint32_t>(segments + 1);
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      const uint32_t a = static_cast<uint32_t>(r) * stride + static_cast<uint32_t>(s);
      const uint32_t b = a + stride;  // one ring up
      // At each pole a whole ring falls on one point, so one of the two triangles there has no
      // area and covers nothing.
      m->indices.insert(m->indices.end(), {a, b + 1, b, a, a + 1, b + 1});
    }
  return m;
}

}  // namespace sv
