#pragma once
// Draws the scene into a RenderDevice once per frame (the scene's render hook): every enabled camera in
// ascending depth — its sky or clear colour, the opaque meshes, the blended meshes, line ribbons,
// billboards and glows — and then every UI root on top (sprites, panels' alpha, textures, labels in the
// TrueType font). Add it to a scene with scene.AddSystem<Renderer>(device, scene).

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Scene.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/UITexture.h"

namespace sv {

class Renderer final : public SceneSystem {
 public:
  struct Stats {
    int cameras = 0;
    int meshesDrawn = 0;
    int meshesCulled = 0;
    /// Meshes drawn again across a wrapping world's edge (also counted in meshesDrawn).
    int wrapCopiesDrawn = 0;
    int widgetsDrawn = 0;
    int drawCalls = 0;
    /// Of the meshes drawn (a far mesh drawn in part counts only its part).
    long trianglesDrawn = 0;
    /// Meshes held on the GPU after the frame, drawn or not.
    int meshesOnGpu = 0;
  };

  /// `device` and `scene` must outlive the renderer. Loads the default font (a missing font is
  /// logged and labels are then skipped) and installs it as the labels' text measurer.
  Renderer(RenderDevice& device, Scene& scene);
  ~Renderer() override;
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  RenderSettings& Settings() { return settings; }
  const RenderSettings& Settings() const { return settings; }

  /// Keeps every UI root's screen size equal to the frame's, before the frame's updates run.
  void OnInputPoll() override;
  /// Draws one frame and presents it.
  void OnRender() override;
  /// Without presenting, OnRender leaves the frame in the device only (tests, benchmarks).
  void SetPresentEnabled(bool value) { present = value; }

  /// A picture that atlases (by their texture name) and UITextures (by name) draw from; null removes it.
  /// Replacing a name re-uploads it on the next frame.
  void SetTexture(const std::string& name, std::shared_ptr<const UIImage> image);
  bool HasFont() const;
  const Stats& LastFrameStats() const { return stats; }

  /// The device's Screenshot: the last frame drawn, as a PNG.
  bool Screenshot(const std::string& path) const { return device.Screenshot(path); }

 private:
  struct Impl;
  RenderDevice& device;
  Scene& scene;
  RenderSettings settings;
  Stats stats;
  bool present = true;
  std::unique_ptr<Impl> impl;
};

}  // namespace sv
