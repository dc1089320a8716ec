#include "world/CityMeshBatch.h"

#include <cstdint>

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
  const auto base = static_cast<uint32_t>(mesh->positions.size());
  for (size_t i = 0; i < part.positions.size(); ++i) {
    const Vector3 p = part.positions[i];
    mesh->positions.push_back({p.x * scale.x + offset.x, p.y * scale.y + offset.y, p.z * scale.z + offset.z});
    // Normals follow the inverse scale; a zero axis (a flat part) keeps its normal as it is.
    Vector3 n = i < part.normals.size() ? part.normals[i] : Vector3::up();
    n = {scale.x != 0.0f ? n.x / scale.x : n.x, scale.y != 0.0f ? n.y / scale.y : n.y,
         scale.z != 0.0f ? n.z / scale.z : n.z};
    mesh->normals.push_back(n.Normalized());
    mesh->colors.push_back(color);
    mesh->uvs.push_back(i < part.uvs.size() ? part.uvs[i] : Vector2{});
  }
  for (uint32_t index : part.indices) mesh->indices.push_back(base + index);
}

void CityMeshBatch::AddBox(Vector3 centre, Vector3 size, Color top, Color sides) {
  const size_t first = mesh->positions.size();
  Add(UnitBox(), centre, size, sides);
  for (size_t i = first; i < mesh->positions.size(); ++i)
    if (mesh->normals[i].y > 0.5f) mesh->colors[i] = top;
}

void CityMeshBatch::AddQuad(Vector3 centre, float width, float length, Color color) {
  Add(UnitPlane(), centre, {width, 1.0f, length}, color);
}

std::shared_ptr<Mesh> CityMeshBatch::Take() {
  auto out = std::move(mesh);
  mesh = std::make_shared<Mesh>();
  out->MarkChanged();
  return out;
}

}  // namespace sv
