// Meshes to the GPU in a compact vertex: 28 bytes where floats throughout took 48, and 16-bit indices
// where they fit. With the software renderer video memory is the process's own, so a map's worth of
// vertices counts against it directly.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/Log.h"
#include "platform/core/EnabledRegistry.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshSetRenderer.h"
#include "platform/render/RendererImpl.h"

namespace sv {

namespace {

struct PackedVertex {
  float px, py, pz;
  uint32_t normal;    // GL_INT_2_10_10_10_REV, normalised: x in the low bits
  uint8_t rgba[4];    // normalised
  float u, v;
};
static_assert(sizeof(PackedVertex) == 28);

uint32_t PackNormal(Vector3 n) {
  auto bits = [](float v) {
    const int i = static_cast<int>(std::lround(std::clamp(v, -1.0f, 1.0f) * 511.0f));
    return static_cast<uint32_t>(i) & 0x3FFu;
  };
  return bits(n.x) | (bits(n.y) << 10) | (bits(n.z) << 20);
}

uint8_t PackUnit(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

void DescribeVertex() {
  const auto stride = static_cast<GLsizei>(sizeof(PackedVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(PackedVertex, px)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_INT_2_10_10_10_REV, GL_TRUE, stride,
                        reinterpret_cast<void*>(offsetof(PackedVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(PackedVertex, rgba)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(PackedVertex, u)));
}

}  // namespace

GpuMesh* Renderer::Impl::Upload(const std::shared_ptr<Mesh>& mesh) {
  if (!mesh || mesh->VertexCount() == 0 || mesh->IndexCount() == 0) return nullptr;
  GpuMesh& g = meshes[mesh.get()];
  if (g.vao && g.revision == mesh->Revision() && g.source.lock() == mesh) {
    g.used = true;
    return &g;
  }
  if (mesh->IsReleased()) return nullptr;  // let go after another renderer uploaded it
  if (!mesh->IsValid()) {
    if (g.revision != mesh->Revision())
      Log::Warning("render: a mesh with mismatched arrays or indices out of range is not drawn");
    g.used = true;
    g.source = mesh;
    g.indexCount = 0;
    g.revision = mesh->Revision();
    return nullptr;
  }
  if (!g.vao) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
  }
  const Mesh* source = mesh.get();
  std::vector<Vector3> flatNormals;
  const std::vector<Vector3>* normals = &source->normals;
  if (normals->empty()) {
    Mesh copy = *source;
    copy.RecalculateNormals();
    flatNormals = std::move(copy.normals);
    normals = &flatNormals;
  }
  std::vector<PackedVertex> vertices(source->positions.size());
  for (size_t i = 0; i < vertices.size(); ++i) {
    const Vector3 p = source->positions[i];
    const Color c = source->colors.empty() ? Color::white() : source->colors[i];
    const Vector2 uv = source->uvs.empty() ? Vector2(0, 0) : source->uvs[i];
    vertices[i] = {p.x, p.y, p.z, PackNormal((*normals)[i]), {PackUnit(c.r), PackUnit(c.g), PackUnit(c.b), PackUnit(c.a)},
                   uv.x, uv.y};
  }
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(PackedVertex)), vertices.data(),
               GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  if (vertices.size() <= 65536) {
    std::vector<uint16_t> shorts(source->indices.begin(), source->indices.end());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(shorts.size() * sizeof(uint16_t)), shorts.data(),
                 GL_STATIC_DRAW);
    g.indexType = GL_UNSIGNED_SHORT;
  } else {
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(source->indices.size() * sizeof(uint32_t)),
                 source->indices.data(), GL_STATIC_DRAW);
    g.indexType = GL_UNSIGNED_INT;
  }
  DescribeVertex();
  glBindVertexArray(0);
  g.indexCount = static_cast<GLsizei>(source->indices.size());
  g.revision = mesh->Revision();
  g.source = mesh;
  g.used = true;
  if (mesh->ReleasesAfterUpload()) mesh->Release();
  return &g;
}

void Renderer::Impl::UploadStatic(Renderer& r) {
  for (const MeshSetRenderer* set : EnabledRegistry<MeshSetRenderer>::ItemsOf(r.scene)) {
    size_t& done = setsUploaded[set];
    const std::vector<MeshSetRenderer::Part>& parts = set->Parts();
    for (; done < parts.size(); ++done) {
      const std::shared_ptr<Mesh>& mesh = parts[done].mesh;
      if (mesh && mesh->ReleasesAfterUpload() && !mesh->IsReleased()) Upload(mesh);
    }
  }
}

}  // namespace sv
