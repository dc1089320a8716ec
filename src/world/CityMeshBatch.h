#pragma once
// Gathers many primitives into one mesh, so a block's buildings (or every lamp post in town) cost one
// draw call. Parts are placed by an offset and a per-axis scale in the batch's own frame and keep their
// uvs, so the renderer's patterns (windows, road markings) still read them.

#include <memory>

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/render/Mesh.h"

namespace sv {

class CityMeshBatch {
 public:
  /// Appends `part` scaled by `scale` then moved by `offset`, every vertex coloured `color`.
  void Add(const Mesh& part, Vector3 offset, Vector3 scale, Color color);
  /// A box of `size` centred on `centre`: its top face `top`, its sides and bottom `sides`.
  void AddBox(Vector3 centre, Vector3 size, Color top, Color sides);
  void AddBox(Vector3 centre, Vector3 size, Color color) { AddBox(centre, size, color, color); }
  /// A flat rectangle facing up at `centre`, `width` along x and `length` along z.
  void AddQuad(Vector3 centre, float width, float length, Color color);

  bool Empty() const { return mesh->positions.empty(); }
  size_t VertexCount() const { return mesh->positions.size(); }
  /// The mesh gathered so far; the batch starts empty again.
  std::shared_ptr<Mesh> Take();

 private:
  std::shared_ptr<Mesh> mesh = std::make_shared<Mesh>();
};

}  // namespace sv
