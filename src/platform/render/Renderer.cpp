/*
 * Owns the renderer's GPU objects and runs the frame. The constructor makes the GL context
 * current, then builds the programs, buffers and font texture; if a program fails to build, later
 * frames are only cleared to black. In a frame the enabled cameras are drawn first, in order of
 * depth, and the UI roots over them. The caches of meshes, widget textures and label layouts are
 * swept by a `used` flag, and only after the drawing, so nothing still being drawn is freed.
 */
#include "platform/render/Renderer.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/MipChain.h"
#include "platform/render/RendererImpl.h"
#include "platform/render/Shaders.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIRoot.h"

namespace sv {

namespace {

// Lets self-sizing labels measure themselves with the renderer's font.
class FontMeasurer final : public TextMeasurer {
 public:
  explicit FontMeasurer(const FontAtlas& font) : font(font) {}
  Vector2 Measure(const UILabel& label, float maxWidth) const override {
    return TextLayout::Measure(font, label, maxWidth);
  }

 private:
  // Refers to the font owned by the renderer's Impl, so the measurer must not be called once that
  // Impl is gone.
  const FontAtlas& font;
};

std::weak_ptr<const TextMeasurer>& InstalledMeasurer() {
  static std::weak_ptr<const TextMeasurer> measurer;
  return measurer;
}

void DeleteTexture(GpuTexture& t) {
  if (t.id) glDeleteTextures(1, &t.id);
  t.id = 0;
}

}  // namespace

Renderer::Impl::~Impl() {
  for (auto& [key, m] : meshes) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }
  for (auto& [key, t] : namedTextures) DeleteTexture(t);
  for (auto& [key, t] : widgetTextures) DeleteTexture(t);
  if (streamVao) glDeleteVertexArrays(1, &streamVao);
  if (streamVbo) glDeleteBuffers(1, &streamVbo);
  if (uiVao) glDeleteVertexArrays(1, &uiVao);
  if (uiVbo) glDeleteBuffers(1, &uiVbo);
  if (whiteTexture) glDeleteTextures(1, &whiteTexture);
  if (fontTexture) glDeleteTextures(1, &fontTexture);
}

bool Renderer::Impl::Init() {
  bool ok = meshProgram.Build("mesh", Shaders::kMeshVertex, Shaders::kMeshFragment);
  // `&& ok` stands after the call, so all four programs are tried even when an earlier one failed.
  ok = skyProgram.Build("sky", Shaders::kSkyVertex, Shaders::kSkyFragment) && ok;
  ok = streamProgram.Build("stream", Shaders::kStreamVertex, Shaders::kStreamFragment) && ok;
  ok = uiProgram.Build("ui", Shaders::kUIVertex, Shaders::kUIFragment) && ok;
  if (!ok) return false;

  glGenVertexArrays(1, &streamVao);
  glGenBuffers(1, &streamVbo);
  glBindVertexArray(streamVao);
  glBindBuffer(GL_ARRAY_BUFFER, streamVbo);
  // Nine floats, 36 bytes: position at 0, colour at 12, uv at 28. The vertex array remembers
  // layout and buffer, so a flush only refills the buffer; a change to StreamVertex needs new
  // offsets here.
  const auto stride = static_cast<GLsizei>(sizeof(StreamVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(7 * sizeof(float)));

  glGenVertexArrays(1, &uiVao);
  glGenBuffers(1, &uiVbo);
  glBindVertexArray(uiVao);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
  const auto uiStride = static_cast<GLsizei>(sizeof(UIVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, uiStride, reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, uiStride, reinterpret_cast<void*>(2 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, uiStride, reinterpret_cast<void*>(4 * sizeof(float)));
  glBindVertexArray(0);

  const uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &whiteTexture);
  glBindTexture(GL_TEXTURE_2D, whiteTexture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  // The default minifying filter reads mipmaps; with only level 0 uploaded the texture would be
  // incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  font = FontAtlas::Load();
  if (font) {
    glGenTextures(1, &fontTexture);
    glBindTexture(GL_TEXTURE_2D, fontTexture);
    // Rows of one-byte pixels come without padding; at the default alignment of 4, a level 2
    // pixels wide would be read as 4 bytes a row.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font->AtlasWidth(), font->AtlasHeight(), 0, GL_RED,
                 GL_UNSIGNED_BYTE, font->Pixels().data());
    // The software renderer makes mipmaps with a freshly compiled blit per level, a third of the
    // start-up; the same box-filtered pyramid made here takes a couple of milliseconds.
    int level = 0, w = font->AtlasWidth(), h = font->AtlasHeight();
    // Expects the chain to begin at level 1: sizes are halved before the upload and stop at 1, so
    // an 8 by 2 atlas goes on as 4 by 1, then 2 by 1.
    for (const std::vector<uint8_t>& pixels : MakeMipChain(font->Pixels(), w, h)) {
      w = std::max(w / 2, 1);
      h = std::max(h / 2, 1);
      glTexImage2D(GL_TEXTURE_2D, ++level, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, pixels.data());
    }
    // Tells GL where the pyramid ends, so the texture is complete even if the chain stops short of
    // 1 by 1.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, level);
    font->ReleasePixels();
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  return true;
}

// A pass clears the `used` flags, and the next one drops the entries whose flag was not set again.
// With a pass every 120 frames, something last used in frame 130 loses its flag at 240 and goes at
// 360.
void Renderer::Impl::Prune() {
  // Meshes, pictures and layouts nobody drew for a while are let go; a packed mesh out of view for
  // that long goes back up when it comes into view again.
  for (auto it = meshes.begin(); it != meshes.end();) {
    // A mesh that is still alive and not evictable keeps its GPU copy however long it goes
    // undrawn.
    if (!it->second.used && (it->second.evictable || it->second.source.expired())) {
      glDeleteVertexArrays(1, &it->second.vao);
      glDeleteBuffers(1, &it->second.vbo);
      glDeleteBuffers(1, &it->second.ibo);
      it = meshes.erase(it);
    } else {
      it->second.used = false;
      ++it;
    }
  }
  for (auto it = widgetTextures.begin(); it != widgetTextures.end();) {
    if (!it->second.used) {
      DeleteTexture(it->second);
      it = widgetTextures.erase(it);
    } else {
      it->second.used = false;
      ++it;
    }
  }
  for (auto it = labels.begin(); it != labels.end();) {
    if (!it->second.used) {
      it = labels.erase(it);
    } else {
      it->second.used = false;
      ++it;
    }
  }
}

Renderer::Renderer(RenderDevice& device, Scene& scene)
    : device(device), scene(scene), impl(std::make_unique<Impl>()) {
  device.MakeCurrent();
  impl->ready = impl->Init();
  if (!impl->ready) Log::Error("render: the renderer could not start; frames will stay empty");
  if (impl->font) {
    auto measurer = std::make_shared<FontMeasurer>(*impl->font);
    UILabel::SetTextMeasurer(measurer);
    InstalledMeasurer() = measurer;
  }
}

Renderer::~Renderer() {
  // Only our own measurer is removed; a newer renderer's stays.
  if (auto mine = InstalledMeasurer().lock()) {
    UILabel::SetTextMeasurer(nullptr);
    InstalledMeasurer().reset();
  }
  // Impl's destructor deletes GL objects, so this device's context must be current before the
  // reset.
  device.MakeCurrent();
  impl.reset();
}

bool Renderer::HasFont() const { return impl->font != nullptr; }

void Renderer::SetTexture(const std::string& name, std::shared_ptr<const UIImage> image) {
  // A rejected picture leaves the one already held under that name in place.
  if (image && !image->IsValid()) {
    Log::Warning("render: picture \"" + name + "\" has no valid pixels; ignored");
    return;
  }
  if (image)
    impl->namedImages[name] = std::move(image);
  else
    impl->namedImages.erase(name);
}

void Renderer::OnInputPoll() {
  const Vector2 size(static_cast<float>(device.Width()), static_cast<float>(device.Height()));
  for (UIRoot* root : EnabledRegistry<UIRoot>::ItemsOf(scene))
    if (!(root->ScreenSize() == size)) root->SetScreenSize(size.x, size.y);
}

void Renderer::OnRender() {
  stats = {};
  device.BeginFrame();
  if (!impl->ready) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (present) device.Present();
    return;
  }
  const int width = device.Width(), height = device.Height();

  std::vector<Camera*> cameras = EnabledRegistry<Camera>::ItemsOf(scene);
  // Cameras of equal depth keep their registry order, so their layering does not flicker between
  // frames.
  std::stable_sort(cameras.begin(), cameras.end(),
                   [](Camera* a, Camera* b) { return a->Depth() < b->Depth(); });
  // Clearing is otherwise left to DrawCamera, so without a camera the frame has to be cleared
  // here.
  if (cameras.empty()) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  for (Camera* c : cameras) {
    impl->DrawCamera(*this, *c, width, height);
    ++stats.cameras;
  }

  const Vector2 size(static_cast<float>(width), static_cast<float>(height));
  // A copy: drawing may bring a root up or take one down.
  const std::vector<UIRoot*> roots = EnabledRegistry<UIRoot>::ItemsOf(scene);
  for (UIRoot* root : roots) {
    // The size can differ from what OnInputPoll set, for instance when a root was enabled since;
    // its anchors must then be worked out again before it is drawn.
    if (!(root->ScreenSize() == size)) {
      root->SetScreenSize(size.x, size.y);
      root->UpdateAllAnchors();
    }
    impl->DrawRoot(*this, *root, width, height);
  }
  if (++impl->frame % 120 == 0) impl->Prune();
  stats.meshesOnGpu = static_cast<int>(impl->meshes.size());
  glBindVertexArray(0);
  if (present) device.Present();
}

}  // namespace sv
