#pragma once
// The drawing surface: an SDL window with an OpenGL 3.3 core context, or a headless context (EGL
// surfaceless, no display server at all) of a chosen size. Either way a frame is drawn into an
// offscreen framebuffer of the drawable size, so a screenshot reads the same pixels in both modes;
// a window then copies that framebuffer to the screen on Present.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Event.h"

namespace sv {

class RenderDevice {
 public:
  struct Settings {
    std::string title = "Sirenvale";
    /// Pixels; the window's initial size, or the fixed size of a headless frame.
    int width = 1280;
    int height = 720;
    /// No window and no display server: EGL surfaceless, or SDL's offscreen driver as a fallback.
    bool headless = false;
    bool fullscreen = false;
    bool vsync = true;
    bool resizable = true;
  };

  /// Null (with a log line) when no context could be made.
  static std::unique_ptr<RenderDevice> Create(const Settings& settings);
  ~RenderDevice();
  RenderDevice(const RenderDevice&) = delete;
  RenderDevice& operator=(const RenderDevice&) = delete;

  bool IsHeadless() const;
  /// The size of the frame in pixels (the window's drawable size, or the headless size).
  int Width() const;
  int Height() const;
  /// "4.5 (Core Profile) Mesa ..." and the like.
  std::string GLVersion() const;
  std::string GLRenderer() const;

  /// Windowed only; headless calls are ignored (logged once) and report false.
  void SetFullscreen(bool value);
  bool IsFullscreen() const;
  void ToggleFullscreen() { SetFullscreen(!IsFullscreen()); }
  void SetVsync(bool value);
  bool IsVsync() const;
  /// Vsync asked for and granted: the display paces the frames. False headless, or when the driver
  /// refused it (the loop then has to pace itself).
  bool IsVsyncActive() const;
  /// Headless only: resizes the frame (sizes below 1 are raised to 1).
  void SetHeadlessSize(int width, int height);

  /// Takes the window's own events (resize, close, quit) off SDL's queue without pumping it, so input
  /// events stay for the input layer, which pumps once per frame. With `pump` true SDL is pumped first
  /// (for programs that run no input device). Text, clipboard, drop and device notices nobody reads
  /// are discarded. Returns false once the window was asked to close.
  bool ProcessWindowEvents(bool pump = false);
  bool IsCloseRequested() const;
  /// Whether the window has the keyboard focus (always true headless).
  bool HasFocus() const;
  /// Fires from ProcessWindowEvents when the window gains (true) or loses (false) the focus, so the
  /// app can pass it on to the scene's focus callbacks.
  Event<bool> OnFocusChanged;

  /// Makes this device's GL context current on the calling (main) thread; the renderer does so
  /// before it creates or frees GL objects.
  void MakeCurrent();

  /// Binds the offscreen framebuffer at the current drawable size (re-created after a resize).
  /// Called by the renderer at the start of a frame.
  void BeginFrame();
  /// Windowed: copies the frame to the window and swaps. Headless: finishes the GL work.
  void Present();

  /// Waits until the GPU (or the software rasteriser's threads) has finished every command so far.
  void Finish();

  /// The last frame's pixels, 8-bit RGBA, rows from the top. Empty before the first frame.
  std::vector<uint8_t> ReadPixels() const;
  /// Writes the last frame as a PNG; false (with a log line) when it could not be written.
  bool Screenshot(const std::string& path) const;

 private:
  struct Impl;
  explicit RenderDevice(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl;
};

}  // namespace sv
