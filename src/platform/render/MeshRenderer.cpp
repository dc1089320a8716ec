/*
 * Creates a default material on first request and keeps it.
 */
#include "platform/render/MeshRenderer.h"

namespace sv {

const std::shared_ptr<Material>& MeshRenderer::GetMaterial() const {
  if (!material) material = std::make_shared<Material>();
  return material;
}

}  // namespace sv
