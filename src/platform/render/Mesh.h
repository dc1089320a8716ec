#pragma once
// Triangle meshes on the CPU side: positions, normals, colours, uvs and indices. The renderer uploads a
// mesh the first time it is drawn and again whenever its revision changes. Static scenery that nobody
// reads back is kept packed instead (Pack): compressed in the renderer's vertex format to about a third
// of that size, uploaded while it is in view and let go on the GPU when it has not been for a while,
// so a big map costs little wherever the player is. The builders make the primitives that the city and
// the vehicles are put together from, in metres, centred on the origin.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/render/CompactVertex.h"

namespace sv {

class Mesh {
 public:
  std::vector<Vector3> positions;
  /// One per position, or empty (the renderer then computes flat normals).
  std::vector<Vector3> normals;
  /// One per position, or empty (white).
  std::vector<Color> colors;
  /// One per position, or empty (zero).
  std::vector<Vector2> uvs;
  /// Triangles, three indices each, wound clockwise seen from the front (the left-handed convention).
  std::vector<uint32_t> indices;

  /// Call after changing the arrays so the renderer uploads them again (a packed mesh holds its
  /// arrays again from then on, and its packed copy is dropped).
  void MarkChanged();
  unsigned Revision() const { return revision; }
  /// Every array that is not empty has one entry per position, indices are in range and their
  /// count is a multiple of three.
  bool IsValid() const;
  /// Fills `normals` with area-weighted vertex normals from the triangles.
  void RecalculateNormals();
  /// Every vertex colour set to `color`.
  void SetColor(Color color);
  /// Smallest and largest position (also of a packed mesh).
  void Bounds(Vector3& min, Vector3& max) const;
  /// The same, worked out once per revision: what culling asks every frame.
  void CachedBounds(Vector3& min, Vector3& max) const;

  /// Vertices and indices, packed or not.
  size_t VertexCount() const { return packed ? packed->vertexCount : positions.size(); }
  size_t IndexCount() const { return packed ? packed->indexCount : indices.size(); }

  /// Moves a valid mesh's arrays into the packed copy and frees them (an invalid one is left as it
  /// is); the revision stays. Normals keep 10 bits a component and colours 8 bits a channel.
  void Pack();
  /// A packed mesh made straight from vertices in the renderer's format and their triangles (indices
  /// in range, three a triangle), without the arrays ever being made.
  static std::shared_ptr<Mesh> Packed(const std::vector<CompactVertex>& vertices, const std::vector<uint32_t>& indices);
  bool IsPacked() const { return packed != nullptr; }
  /// The packed copy unpacked into `vertices` and `indexBytes` (16-bit indices when `sixteenBit`, else
  /// 32-bit); false (and a log line) when it is not packed or the copy is damaged.
  bool UnpackInto(std::vector<CompactVertex>& vertices, std::vector<uint8_t>& indexBytes, bool& sixteenBit) const;
  /// The arrays back from the packed copy; the revision stays.
  void Unpack();

  /// A box of `size` metres. Each face has its own vertices, with uv (0, 0)..(1, 1).
  static std::shared_ptr<Mesh> Box(Vector3 size = Vector3::one());
  /// A cylinder along y, `height` tall, with caps; `segments` ≥ 3 around.
  static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 1.0f, int segments = 16);
  /// A flat rectangle in the xz plane facing +y, `width` along x, `length` along z; u runs along x
  /// and v along z, 0..1.
  static std::shared_ptr<Mesh> Plane(float width = 1.0f, float length = 1.0f);
  /// A UV sphere; `segments` ≥ 3 around, `rings` ≥ 2 from pole to pole.
  static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 16, int rings = 8);

 private:
  struct PackedData {
    size_t vertexCount = 0, indexCount = 0;
    bool sixteenBit = true;
    size_t rawBytes = 0;              // vertices, then indices, before compression
    std::vector<uint8_t> compressed;  // zlib
  };
  void SetPacked(const std::vector<CompactVertex>& vertices, const std::vector<uint32_t>& indices, Vector3 min,
                 Vector3 max);

  unsigned revision = 1;
  std::shared_ptr<const PackedData> packed;
  mutable unsigned boundsRevision = 0;
  mutable Vector3 boundsMin, boundsMax;
};

}  // namespace sv
