#pragma once
// Internal to the renderer: the GL state behind Renderer (programs, uploaded meshes and textures,
// streaming buffers). Only the renderer's .cpp files include it.

#include <epoxy/gl.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/render/BillboardSource.h"
#include "platform/render/CompactVertex.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/GlProgram.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextLayout.h"

namespace sv {

class Camera;
class Mesh;
class UILabel;
class UILine;
class UIRoot;
class UISprite;
class UITexture;
class UIWidget;

/// Vertex of lines and billboards: world position, colour, uv.
struct StreamVertex {
  float x, y, z;
  float r, g, b, a;
  float u, v;
};

/// Vertex of the interface: screen pixels, uv, colour.
struct UIVertex {
  float x, y;
  float u, v;
  float r, g, b, a;
};

struct GpuMesh {
  std::weak_ptr<Mesh> source;
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
  /// GL_UNSIGNED_SHORT for meshes of up to 65536 vertices, else GL_UNSIGNED_INT.
  GLenum indexType = GL_UNSIGNED_INT;
  unsigned revision = 0;
  /// Its source is packed and can go up again: the GPU copy is let go when it has not been drawn.
  bool evictable = false;
  bool used = false;
};

struct GpuTexture {
  GLuint id = 0;
  int width = 0, height = 0;
  const void* source = nullptr;
  unsigned revision = 0;
  bool used = false;
};

struct CachedLabel {
  Ref<UILabel> label;
  unsigned revision = 0;
  float width = 0, height = 0;
  int fontSize = 0;
  int alignment = 0, overflow = 0, pivot = 0, maxLines = 0, set = 0;
  TextLayoutResult layout;
  bool used = false;
};

/// A camera's billboards, kept between frames so gathering them allocates only as they grow.
struct BillboardScratch {
  std::vector<BillboardSource*> sources;
  std::vector<Billboard> boards;
  std::vector<std::pair<float, uint32_t>> order;  // squared distance to the camera, index
};

struct Renderer::Impl {
  GlProgram meshProgram, skyProgram, streamProgram, uiProgram;
  GLuint streamVao = 0, streamVbo = 0;
  GLuint uiVao = 0, uiVbo = 0;
  GLuint whiteTexture = 0;
  GLuint fontTexture = 0;
  std::unique_ptr<FontAtlas> font;
  std::map<const Mesh*, GpuMesh> meshes;
  std::map<std::string, std::shared_ptr<const UIImage>, std::less<>> namedImages;
  std::map<std::string, GpuTexture, std::less<>> namedTextures;
  std::map<const UITexture*, GpuTexture> widgetTextures;
  std::map<const UILabel*, CachedLabel> labels;
  std::vector<StreamVertex> stream;
  BillboardScratch billboards;
  /// What Upload converts or unpacks into.
  std::vector<CompactVertex> uploadVertices;
  std::vector<uint8_t> uploadIndices;
  /// A mesh set's parts near the camera, each with the wrap-around shifts it was found under.
  std::vector<std::pair<uint32_t, unsigned>> setScratch;
  std::vector<UIVertex> ui;
  GLuint uiBatchTexture = 0;
  int uiBatchMode = 0;
  int quadCount = 0;
  int frame = 0;
  bool ready = false;

  ~Impl();
  bool Init();

  // 3D
  /// The mesh on the GPU, uploaded now if it is new or changed; null when it cannot be drawn (empty,
  /// invalid, or released by another renderer).
  GpuMesh* Upload(const std::shared_ptr<Mesh>& mesh);
  void DrawCamera(Renderer& r, Camera& camera, int width, int height);
  void DrawSky(Renderer& r, const Matrix4x4& viewProj, Vector3 cameraPos, int width, int height);
  void FlushStream(Renderer& r, GLenum mode, int shape, bool fogged);

  // 2D
  GLuint TextureFor(const std::string& name, int& width, int& height);
  GLuint TextureFor(const UITexture& widget);
  void DrawRoot(Renderer& r, UIRoot& root, int width, int height);
  void DrawSprite(Renderer& r, UIRoot& root, const UISprite& sprite, const Matrix4x4& toScreen);
  void DrawTexture(Renderer& r, const UITexture& texture, const Matrix4x4& toScreen);
  void DrawLabel(Renderer& r, const UILabel& label, const Matrix4x4& toScreen);
  void DrawLine(Renderer& r, const UIRoot& root, const UILine& line, const Matrix4x4& toScreen);
  const TextLayoutResult& LayoutFor(const UILabel& label, int set);
  /// Adds a quad in widget-local units mapped to the screen by `toScreen`; corners lower-left first,
  /// clockwise; uv given for the same corners.
  void UIQuad(Renderer& r, GLuint texture, int mode, const Matrix4x4& toScreen, const Vector2 (&corners)[4],
              const Vector2 (&uvs)[4], Color color);
  void FlushUI(Renderer& r);

  void Prune();
};

}  // namespace sv
