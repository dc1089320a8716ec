#include "platform/render/MeshSetRenderer.h"

namespace sv {

size_t MeshSetRenderer::Add(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material, float lodDistance,
                            int lodIndexCount) {
  if (!material) material = std::make_shared<Material>();
  parts.push_back({std::move(mesh), std::move(material), lodDistance, lodIndexCount});
  return parts.size() - 1;
}

}  // namespace sv
