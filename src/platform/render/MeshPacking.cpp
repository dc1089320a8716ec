// Packed meshes: the renderer's vertices and 16- or 32-bit indices in one zlib stream. A town's cells
// pack to about a third of their vertex format (colours, normals and uvs repeat a great deal); a cell is
// unpacked when it comes into view.

#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "platform/core/Log.h"
#include "platform/render/Mesh.h"

namespace sv {

namespace {
// The fastest level: the town is packed while the player waits for it, and stronger levels pack slower.
constexpr int kLevel = 1;
}  // namespace

// Builds the stream off to the side and sets the members only after compression has succeeded. It
// does not check the indices; both callers do that first.
void Mesh::SetPacked(const std::vector<CompactVertex>& vertices, const std::vector<uint32_t>& triangleIndices,
                     Vector3 min, Vector3 max) {
  auto data = std::make_shared<PackedData>();
  data->vertexCount = vertices.size();
  data->indexCount = triangleIndices.size();
  // 65536 vertices have 65535 as their highest index, which just fits in 16 bits; one more vertex
  // needs 32.
  data->sixteenBit = vertices.size() <= 65536;
  const size_t vertexBytes = vertices.size() * sizeof(CompactVertex);
  const size_t indexBytes = triangleIndices.size() * (data->sixteenBit ? sizeof(uint16_t) : sizeof(uint32_t));
  std::vector<uint8_t> raw(vertexBytes + indexBytes);
  if (vertexBytes > 0) std::memcpy(raw.data(), vertices.data(), vertexBytes);
  if (data->sixteenBit) {
    for (size_t i = 0; i < triangleIndices.size(); ++i) {
      const auto v = static_cast<uint16_t>(triangleIndices[i]);
      // Copied as bytes, so the index data needs no particular alignment after the vertices.
      std::memcpy(raw.data() + vertexBytes + i * sizeof v, &v, sizeof v);
    }
  } else if (indexBytes > 0) {
    std::memcpy(raw.data() + vertexBytes, triangleIndices.data(), indexBytes);
  }
  data->rawBytes = raw.size();
  // The worst-case size, so the output cannot run out of room. compress2 takes `size` as the
  // capacity and returns the length used, to which the buffer is cut below.
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  data->compressed.resize(size);
  if (compress2(data->compressed.data(), &size, raw.data(), static_cast<uLong>(raw.size()), kLevel) != Z_OK) {
    Log::Error("render: a mesh could not be packed; it stays as it was");
    return;
  }
  data->compressed.resize(size);
  data->compressed.shrink_to_fit();
  packed = std::move(data);
  boundsMin = min;
  boundsMax = max;
  // Marks the stored box as current, so CachedBounds does not work it out again.
  boundsRevision = revision;
}

// Does nothing on a mesh that is already packed, empty or invalid.
void Mesh::Pack() {
  if (packed || positions.empty() || !IsValid()) return;
  const unsigned keep = revision;
  // The loop below reads a normal for every vertex, so missing ones have to be made first.
  if (normals.empty()) RecalculateNormals();
  Vector3 lo, hi;
  // Must come before SetPacked: once `packed` is set, Bounds returns the stored box instead of
  // scanning the positions.
  Bounds(lo, hi);
  std::vector<CompactVertex> vertices(positions.size());
  for (size_t i = 0; i < vertices.size(); ++i)
    vertices[i] = CompactVertex::Make(positions[i], normals[i], colors.empty() ? Color::white() : colors[i],
                                      uvs.empty() ? Vector2{} : uvs[i]);
  SetPacked(vertices, indices, lo, hi);
  // Compression failed, so the arrays are still the only copy and must not be freed.
  if (!packed) return;
  revision = keep;  // RecalculateNormals bumped it; the geometry is the same
  // SetPacked recorded the bumped number, which no longer matches after the line above.
  boundsRevision = revision;
  // Swapping with an empty temporary releases the memory; clear() would keep the capacity.
  std::vector<Vector3>().swap(positions);
  std::vector<Vector3>().swap(normals);
  std::vector<Color>().swap(colors);
  std::vector<Vector2>().swap(uvs);
  std::vector<uint32_t>().swap(indices);
}

std::shared_ptr<Mesh> Mesh::Packed(const std::vector<CompactVertex>& vertices, const std::vector<uint32_t>& indices) {
  auto mesh = std::make_shared<Mesh>();
  // No vertices gives an empty mesh that is not packed, and no log line.
  if (vertices.empty()) return mesh;
  // Checked here because the 16-bit cast in SetPacked would silently wrap an index that is too
  // large.
  if (indices.size() % 3 != 0 ||
      std::any_of(indices.begin(), indices.end(), [&](uint32_t i) { return i >= vertices.size(); })) {
    Log::Error("render: a packed mesh was given indices out of range; it is left empty");
    return mesh;
  }
  Vector3 lo = vertices[0].Position(), hi = lo;
  for (const CompactVertex& v : vertices) {
    lo = Vector3::Min(lo, v.Position());
    hi = Vector3::Max(hi, v.Position());
  }
  mesh->SetPacked(vertices, indices, lo, hi);
  return mesh;
}

bool Mesh::UnpackInto(std::vector<CompactVertex>& vertices, std::vector<uint8_t>& indexBytes, bool& sixteenBit) const {
  if (!packed) return false;
  const PackedData& p = *packed;
  const size_t vertexBytes = p.vertexCount * sizeof(CompactVertex);
  std::vector<uint8_t> raw(p.rawBytes);
  uLongf size = static_cast<uLongf>(raw.size());
  // The first test keeps the vertex copy and the iterator offset below inside the buffer. The last
  // one catches a stream that unpacks cleanly but to fewer bytes than were packed.
  if (raw.size() < vertexBytes ||
      uncompress(raw.data(), &size, p.compressed.data(), static_cast<uLong>(p.compressed.size())) != Z_OK ||
      size != raw.size()) {
    Log::Error("render: a packed mesh is damaged and is not drawn");
    return false;
  }
  vertices.resize(p.vertexCount);
  if (vertexBytes > 0) std::memcpy(vertices.data(), raw.data(), vertexBytes);
  // Everything after the vertices is index data; dividing its length by 2 or 4, according to
  // `sixteenBit`, gives the index count.
  indexBytes.assign(raw.begin() + static_cast<std::ptrdiff_t>(vertexBytes), raw.end());
  sixteenBit = p.sixteenBit;
  return true;
}

void Mesh::Unpack() {
  if (!packed) return;
  std::vector<CompactVertex> vertices;
  std::vector<uint8_t> bytes;
  bool sixteen = true;
  const bool ok = UnpackInto(vertices, bytes, sixteen);
  // Read before the reset, which may free the packed data.
  const size_t count = packed->indexCount;
  // Dropped even when unpacking failed, which leaves the mesh with empty arrays.
  packed.reset();
  if (!ok) return;
  positions.resize(vertices.size());
  normals.resize(vertices.size());
  colors.resize(vertices.size());
  uvs.resize(vertices.size());
  for (size_t i = 0; i < vertices.size(); ++i) {
    positions[i] = vertices[i].Position();
    // Rounding to the packed precision changes the length slightly, so it is brought back to 1.
    normals[i] = vertices[i].Normal().Normalized();
    colors[i] = vertices[i].GetColor();
    uvs[i] = vertices[i].Uv();
  }
  indices.resize(count);
  for (size_t i = 0; i < count; ++i) {
    // Widens 16-bit indices to the 32 bits the array holds; 32-bit ones are copied as they are.
    if (sixteen) {
      uint16_t v;
      std::memcpy(&v, bytes.data() + i * sizeof v, sizeof v);
      indices[i] = v;
    } else {
      std::memcpy(&indices[i], bytes.data() + i * sizeof(uint32_t), sizeof(uint32_t));
    }
  }
}

}  // namespace sv
