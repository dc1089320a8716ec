#pragma once
// Draws a mesh with a material at the object's transform, for every camera whose culling mask holds
// the object's layer.

#include <memory>

#include "platform/core/EnabledRegistry.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace sv {

class MeshRenderer : public RegisteredBehaviour<MeshRenderer> {
 public:
  MeshRenderer() = default;
  MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material)
      : mesh(std::move(mesh)), material(std::move(material)) {}

  const std::shared_ptr<Mesh>& GetMesh() const { return mesh; }
  void SetMesh(std::shared_ptr<Mesh> value) { mesh = std::move(value); }
  /// Never null: a renderer without one draws plain white.
  const std::shared_ptr<Material>& GetMaterial() const;
  void SetMaterial(std::shared_ptr<Material> value) { material = std::move(value); }

  /// Level of detail: seen from farther than `distance` metres (to the nearest point of its bounds),
  /// only the first `indexCount` indices of the mesh are drawn (a mesh ordered most visible first
  /// drops its small parts far away). A distance of 0 turns it off (the default).
  void SetLod(float distance, int indexCount) {
    lodDistance = distance;
    lodIndexCount = indexCount;
  }
  float LodDistance() const { return lodDistance; }
  int LodIndexCount() const { return lodIndexCount; }

 private:
  float lodDistance = 0.0f;
  int lodIndexCount = 0;
  std::shared_ptr<Mesh> mesh;
  mutable std::shared_ptr<Material> material;
};

}  // namespace sv
