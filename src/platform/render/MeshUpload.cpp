// Meshes to the GPU in the compact vertex (28 bytes where floats throughout took 48) with 16-bit
// indices where they fit. With the software renderer video memory is the process's own, so a map's
// worth of vertices counts against it directly: packed meshes go up only while they are in view.

#include <cstring>

#include "platform/core/Log.h"
#include "platform/render/Mesh.h"
#include "platform/render/RendererImpl.h"

namespace sv {

namespace {

void DescribeVertex() {
  const auto stride = static_cast<GLsizei>(sizeof(CompactVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(CompactVertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_INT_2_10_10_10_REV, GL_TRUE, stride,
                        reinterpret_cast<void*>(offsetof(CompactVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(CompactVertex, rgba)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(CompactVertex, u)));
}

/// The arrays in the upload format; flat normals where the mesh has none.
void Convert(const Mesh& source, std::vector<CompactVertex>& vertices, std::vector<uint8_t>& indexBytes,
             bool& sixteenBit) {
  std::vector<Vector3> flatNormals;
  const std::vector<Vector3>* normals = &source.normals;
  if (normals->empty()) {
    Mesh copy = source;
    copy.RecalculateNormals();
    flatNormals = std::move(copy.normals);
    normals = &flatNormals;
  }
  vertices.resize(source.positions.size());
  for (size_t i = 0; i < vertices.size(); ++i)
    vertices[i] = CompactVertex::Make(source.positions[i], (*normals)[i],
                                      source.colors.empty() ? Color::white() : source.colors[i],
                                      source.uvs.empty() ? Vector2(0, 0) : source.uvs[i]);
  sixteenBit = vertices.size() <= 65536;
  const size_t width = sixteenBit ? sizeof(uint16_t) : sizeof(uint32_t);
  indexBytes.resize(source.indices.size() * width);
  for (size_t i = 0; i < source.indices.size(); ++i) {
    if (sixteenBit) {
      const auto v = static_cast<uint16_t>(source.indices[i]);
      std::memcpy(indexBytes.data() + i * width, &v, width);
    } else {
      std::memcpy(indexBytes.data() + i * width, &source.indices[i], width);
    }
  }
}

}  // namespace

GpuMesh* Renderer::Impl::Upload(const std::shared_ptr<Mesh>& mesh) {
  if (!mesh || mesh->VertexCount() == 0 || mesh->IndexCount() == 0) return nullptr;
  GpuMesh& g = meshes[mesh.get()];
  if (g.vao && g.revision == mesh->Revision() && g.source.lock() == mesh) {
    g.used = true;
    return &g;
  }
  if (!mesh->IsPacked() && !mesh->IsValid()) {
    if (g.revision != mesh->Revision())
      Log::Warning("render: a mesh with mismatched arrays or indices out of range is not drawn");
    g.used = true;
    g.source = mesh;
    g.indexCount = 0;
    g.revision = mesh->Revision();
    return nullptr;
  }
  bool sixteenBit = true;
  if (mesh->IsPacked()) {
    if (!mesh->UnpackInto(uploadVertices, uploadIndices, sixteenBit)) {
      g.used = true;
      g.source = mesh;
      g.indexCount = 0;
      g.revision = mesh->Revision();
      return nullptr;
    }
  } else {
    Convert(*mesh, uploadVertices, uploadIndices, sixteenBit);
  }
  if (!g.vao) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
  }
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uploadVertices.size() * sizeof(CompactVertex)),
               uploadVertices.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(uploadIndices.size()), uploadIndices.data(),
               GL_STATIC_DRAW);
  DescribeVertex();
  glBindVertexArray(0);
  g.indexType = sixteenBit ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
  g.indexCount = static_cast<GLsizei>(mesh->IndexCount());
  g.revision = mesh->Revision();
  g.source = mesh;
  g.evictable = mesh->IsPacked();
  g.used = true;
  // The scratch of a big mesh is not kept for the small ones after it.
  if (uploadVertices.capacity() > 65536) {
    std::vector<CompactVertex>().swap(uploadVertices);
    std::vector<uint8_t>().swap(uploadIndices);
  }
  return &g;
}

}  // namespace sv
