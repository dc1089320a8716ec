#pragma once
// Draws many meshes, each with its own material and level of detail, at the object's transform, for
// every camera whose culling mask holds the object's layer. Each mesh is culled on its own bounds like a
// MeshRenderer's. Static scenery merged into thousands of meshes (a city's district cells) belongs in a
// few of these rather than in thousands of MeshRenderers: the scene then holds a few components to walk
// each frame instead of thousands.

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace sv {

class MeshSetRenderer : public Behaviour {
 public:
  struct Part {
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material;
    /// As MeshRenderer::SetLod: farther than this (metres, to the nearest point of the part's bounds)
    /// only the first `lodIndexCount` indices are drawn; 0 turns it off.
    float lodDistance = 0.0f;
    int lodIndexCount = 0;
  };

  /// Adds a part (a null material draws plain white); returns its index. Any time, from the main thread.
  size_t Add(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material, float lodDistance = 0.0f,
             int lodIndexCount = 0);
  const std::vector<Part>& Parts() const { return parts; }

 private:
  std::vector<Part> parts;
};

}  // namespace sv
