#pragma once
// Draws many meshes, each with its own material and level of detail, at the object's transform, for
// every camera whose culling mask holds the object's layer. Each mesh is culled on its own bounds like a
// MeshRenderer's. Static scenery merged into thousands of meshes (a city's district cells) belongs in a
// few of these rather than in thousands of MeshRenderers: the scene then holds a few components to walk
// each frame instead of thousands. The parts are kept on a grid over the set's own x and z, so a camera
// looks only at the parts within its reach and a frame costs what is near, not the whole set.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/EnabledRegistry.h"
#include "platform/math/Vector3.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace sv {

class MeshSetRenderer : public RegisteredBehaviour<MeshSetRenderer> {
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

  /// Call after changing a part's mesh so that its bounds move: the grid is laid again on the next
  /// query. (Adding a part does this by itself.)
  void PartsChanged() { gridStale = true; }

  /// The indices of the parts whose bounds, in the set's own frame, may reach into the box `min`..`max`
  /// (its y is not looked at), each once, in ascending order. Valid until the next call.
  const std::vector<uint32_t>& PartsNear(Vector3 min, Vector3 max) const;

 private:
  void LayGrid() const;

  std::vector<Part> parts;
  // The grid: cells of `cellSize` metres from `origin` along x and z, each listing the parts whose
  // bounds reach into it. Laid lazily.
  mutable bool gridStale = true;
  mutable float originX = 0.0f, originZ = 0.0f, cellSize = 1.0f;
  mutable int columns = 0, rows = 0;
  mutable std::vector<uint32_t> cellStart;  // columns * rows + 1 offsets into cellParts
  mutable std::vector<uint32_t> cellParts;
  mutable std::vector<uint32_t> stamp;      // per part: the query that last listed it
  mutable uint32_t query = 0;
  mutable std::vector<uint32_t> found;
};

}  // namespace sv
