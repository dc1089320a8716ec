#include "platform/render/RenderDevice.h"

#include <SDL.h>
#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <utility>

#include "platform/core/Log.h"
#include "platform/render/PngWriter.h"

namespace sv {

struct RenderDevice::Impl {
  bool headless = false;
  // Headless (EGL surfaceless)
  EGLDisplay display = EGL_NO_DISPLAY;
  EGLContext eglContext = EGL_NO_CONTEXT;
  // Windowed, or headless through SDL's offscreen driver
  SDL_Window* window = nullptr;
  SDL_GLContext sdlContext = nullptr;
  bool ownsSdlVideo = false;

  int width = 1;
  int height = 1;
  bool fullscreen = false;
  bool vsync = true;
  bool vsyncActive = false;
  bool closeRequested = false;
  bool focused = true;
  bool warnedHeadlessWindowCall = false;
  bool framed = false;  // a frame was begun, so the framebuffer holds pixels

  GLuint fbo = 0, colorTex = 0, depthRb = 0, vao = 0;
  int fboWidth = 0, fboHeight = 0;
  GLsync lastFrameDone = nullptr;  // signalled once the GL has finished the last presented frame
  bool warnedSlowFrame = false;

  /// Lets at most one presented frame be in flight. Without the wait a software renderer that is only
  /// flushed queues frame after frame (each with its own copies of the frame's buffers and textures)
  /// and memory grows by hundreds of megabytes; the wait costs nothing while drawing keeps pace.
  void EndFrame() {
    GLsync previous = std::exchange(lastFrameDone, glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0));
    if (!previous) return;
    constexpr GLuint64 kStep = 1'000'000'000;  // 1 s in nanoseconds; a frame that long is worth a line
    for (int waited = 0; waited < 10; ++waited) {
      const GLenum result = glClientWaitSync(previous, GL_SYNC_FLUSH_COMMANDS_BIT, kStep);
      if (result != GL_TIMEOUT_EXPIRED) break;
      if (!warnedSlowFrame) Log::Warning("render: a frame is taking more than a second to draw");
      warnedSlowFrame = true;
    }
    glDeleteSync(previous);
  }

  ~Impl() {
    MakeCurrent();
    if (lastFrameDone) glDeleteSync(lastFrameDone);
    if (fbo) {
      glDeleteFramebuffers(1, &fbo);
      glDeleteTextures(1, &colorTex);
      glDeleteRenderbuffers(1, &depthRb);
    }
    if (vao) glDeleteVertexArrays(1, &vao);
    if (eglContext != EGL_NO_CONTEXT) {
      eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
      eglDestroyContext(display, eglContext);
      // The display is shared by every device in the process; it is left initialised.
    }
    if (sdlContext) SDL_GL_DeleteContext(sdlContext);
    if (window) SDL_DestroyWindow(window);
    if (ownsSdlVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  void MakeCurrent() const {
    if (eglContext != EGL_NO_CONTEXT)
      eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, eglContext);
    else if (sdlContext)
      SDL_GL_MakeCurrent(window, sdlContext);
  }

  bool CreateEgl() {
    if (!epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless")) {
      Log::Warning("render: EGL has no surfaceless platform");
      return false;
    }
    display = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
      Log::Warning("render: EGL surfaceless display would not initialise");
      return false;
    }
    if (!eglBindAPI(EGL_OPENGL_API)) return false;
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    eglChooseConfig(display, configAttributes, &config, 1, &count);
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                        3,
                                        EGL_CONTEXT_MINOR_VERSION,
                                        3,
                                        EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                        EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                        EGL_NONE};
    eglContext =
        eglCreateContext(display, count > 0 ? config : EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, contextAttributes);
    if (eglContext == EGL_NO_CONTEXT) {
      Log::Warning("render: EGL would not make an OpenGL 3.3 core context");
      return false;
    }
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, eglContext)) {
      eglDestroyContext(display, eglContext);
      eglContext = EGL_NO_CONTEXT;
      Log::Warning("render: EGL context would not become current");
      return false;
    }
    return true;
  }

  bool CreateSdl(const Settings& s, bool offscreen) {
    if (offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      Log::Error(std::string("render: SDL video would not start: ") + SDL_GetError());
      return false;
    }
    ownsSdlVideo = true;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // drawing goes to our own framebuffer
    // No high-DPI drawable: window and frame pixels stay the same, so mouse positions need no scaling.
    Uint32 flags = SDL_WINDOW_OPENGL;
    if (s.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (s.fullscreen && !offscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (offscreen) flags |= SDL_WINDOW_HIDDEN;
    window = SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              std::max(1, s.width), std::max(1, s.height), flags);
    if (!window) {
      Log::Error(std::string("render: the window would not open: ") + SDL_GetError());
      return false;
    }
    sdlContext = SDL_GL_CreateContext(window);
    if (!sdlContext) {
      Log::Error(std::string("render: no OpenGL 3.3 core context: ") + SDL_GetError());
      return false;
    }
    SDL_GL_MakeCurrent(window, sdlContext);
    // The game has no text fields; without this every key press also queues a text event.
    SDL_StopTextInput();
    fullscreen = s.fullscreen && !offscreen;
    return true;
  }

  void ApplyVsync() {
    const bool refused = sdlContext && !headless && SDL_GL_SetSwapInterval(vsync ? 1 : 0) != 0;
    if (refused && vsync) Log::Warning("render: vsync is not available");
    vsyncActive = vsync && sdlContext && !headless && !refused;
  }

  void RefreshSize() {
    if (headless || !window) return;
    SDL_GL_GetDrawableSize(window, &width, &height);
    width = std::max(1, width);
    height = std::max(1, height);
  }

  void EnsureFramebuffer() {
    if (fbo && fboWidth == width && fboHeight == height) return;
    if (!fbo) {
      glGenFramebuffers(1, &fbo);
      glGenTextures(1, &colorTex);
      glGenRenderbuffers(1, &depthRb);
    }
    glBindTexture(GL_TEXTURE_2D, colorTex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindRenderbuffer(GL_RENDERBUFFER, depthRb);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTex, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthRb);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
      Log::Error("render: the frame buffer is incomplete");
    fboWidth = width;
    fboHeight = height;
    framed = false;
  }
};

RenderDevice::RenderDevice(std::unique_ptr<Impl> i) : impl(std::move(i)) {}
RenderDevice::~RenderDevice() = default;

std::unique_ptr<RenderDevice> RenderDevice::Create(const Settings& settings) {
  auto impl = std::make_unique<Impl>();
  impl->headless = settings.headless;
  impl->vsync = settings.vsync;
  impl->width = std::max(1, settings.width);
  impl->height = std::max(1, settings.height);
  bool ok = false;
  if (settings.headless) {
    ok = impl->CreateEgl();
    if (!ok) {
      Log::Info("render: trying SDL's offscreen video driver");
      ok = impl->CreateSdl(settings, true);
    }
  } else {
    ok = impl->CreateSdl(settings, false);
  }
  if (!ok) {
    Log::Error("render: no OpenGL context could be created");
    return nullptr;
  }
  if (epoxy_gl_version() < 33 || !epoxy_is_desktop_gl()) {
    Log::Error("render: OpenGL 3.3 core is needed, got " +
               std::string(reinterpret_cast<const char*>(glGetString(GL_VERSION))));
    return nullptr;
  }
  impl->RefreshSize();
  impl->ApplyVsync();
  // Core profile draws nothing without a bound vertex array.
  glGenVertexArrays(1, &impl->vao);
  glBindVertexArray(impl->vao);
  impl->EnsureFramebuffer();
  return std::unique_ptr<RenderDevice>(new RenderDevice(std::move(impl)));
}

bool RenderDevice::IsHeadless() const { return impl->headless; }
int RenderDevice::Width() const { return impl->width; }
int RenderDevice::Height() const { return impl->height; }

std::string RenderDevice::GLVersion() const {
  impl->MakeCurrent();
  return reinterpret_cast<const char*>(glGetString(GL_VERSION));
}

std::string RenderDevice::GLRenderer() const {
  impl->MakeCurrent();
  return reinterpret_cast<const char*>(glGetString(GL_RENDERER));
}

void RenderDevice::SetFullscreen(bool value) {
  if (impl->headless) {
    if (!impl->warnedHeadlessWindowCall) Log::Info("render: a headless frame has no fullscreen mode");
    impl->warnedHeadlessWindowCall = true;
    return;
  }
  if (value == impl->fullscreen) return;
  if (SDL_SetWindowFullscreen(impl->window, value ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::Warning(std::string("render: fullscreen switch failed: ") + SDL_GetError());
    return;
  }
  impl->fullscreen = value;
  impl->RefreshSize();
}

bool RenderDevice::IsFullscreen() const { return impl->fullscreen; }

void RenderDevice::SetVsync(bool value) {
  impl->vsync = value;
  impl->MakeCurrent();
  impl->ApplyVsync();
}

bool RenderDevice::IsVsync() const { return impl->vsync; }
bool RenderDevice::IsVsyncActive() const { return impl->vsyncActive; }

void RenderDevice::SetHeadlessSize(int width, int height) {
  if (!impl->headless) return;
  impl->width = std::max(1, width);
  impl->height = std::max(1, height);
}

bool RenderDevice::ProcessWindowEvents(bool pump) {
  if (!impl->window) return !impl->closeRequested;
  if (pump) SDL_PumpEvents();
  SDL_Event events[32];
  for (;;) {
    // Only the application and window range: keys, mice and pads stay queued for the input layer.
    const int n = SDL_PeepEvents(events, 32, SDL_GETEVENT, SDL_QUIT, SDL_SYSWMEVENT);
    if (n <= 0) break;
    for (int i = 0; i < n; ++i) {
      const SDL_Event& e = events[i];
      if (e.type == SDL_QUIT) impl->closeRequested = true;
      if (e.type != SDL_WINDOWEVENT) continue;
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) impl->closeRequested = true;
      const bool gained = e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
      const bool lost = e.window.event == SDL_WINDOWEVENT_FOCUS_LOST;
      if ((gained || lost) && impl->focused != gained) {
        impl->focused = gained;
        OnFocusChanged.Invoke(gained);
      }
    }
  }
  // Events nobody in the game reads (text, clipboard, file drops, audio and render device notices)
  // are dropped so the queue never fills up and starts losing input.
  const std::pair<Uint32, Uint32> unread[] = {{SDL_TEXTEDITING, SDL_MOUSEMOTION - 1},
                                              {SDL_CLIPBOARDUPDATE, SDL_DROPCOMPLETE},
                                              {SDL_AUDIODEVICEADDED, SDL_AUDIODEVICEREMOVED},
                                              {SDL_RENDER_TARGETS_RESET, SDL_RENDER_DEVICE_RESET}};
  for (auto [first, last] : unread) SDL_FlushEvents(first, last);
  impl->RefreshSize();
  return !impl->closeRequested;
}

bool RenderDevice::IsCloseRequested() const { return impl->closeRequested; }
bool RenderDevice::HasFocus() const { return impl->focused; }

void RenderDevice::MakeCurrent() { impl->MakeCurrent(); }

void RenderDevice::BeginFrame() {
  impl->MakeCurrent();
  impl->RefreshSize();
  impl->EnsureFramebuffer();
  glBindVertexArray(impl->vao);
  glBindFramebuffer(GL_FRAMEBUFFER, impl->fbo);
  glViewport(0, 0, impl->width, impl->height);
  impl->framed = true;
}

void RenderDevice::Present() {
  impl->MakeCurrent();
  if (impl->headless || !impl->window) {
    impl->EndFrame();
    glFlush();
    return;
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, impl->fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, impl->fboWidth, impl->fboHeight, 0, 0, impl->fboWidth, impl->fboHeight,
                    GL_COLOR_BUFFER_BIT, GL_NEAREST);
  SDL_GL_SwapWindow(impl->window);
  impl->EndFrame();
  glBindFramebuffer(GL_FRAMEBUFFER, impl->fbo);
}

void RenderDevice::Finish() {
  impl->MakeCurrent();
  glFinish();
}

std::vector<uint8_t> RenderDevice::ReadPixels() const {
  if (!impl->framed) return {};
  impl->MakeCurrent();
  const int w = impl->fboWidth, h = impl->fboHeight;
  std::vector<uint8_t> out(static_cast<size_t>(w) * h * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, impl->fbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
  // GL rows start at the bottom; pictures start at the top. Swapped in place: a second copy of a
  // large frame is megabytes at the very moment a run ends with a screenshot.
  const size_t row = static_cast<size_t>(w) * 4;
  for (int y = 0; y < h / 2; ++y)
    std::swap_ranges(out.data() + static_cast<size_t>(y) * row, out.data() + static_cast<size_t>(y + 1) * row,
                     out.data() + static_cast<size_t>(h - 1 - y) * row);
  // Blended alpha is meaningless in a picture of the screen.
  for (size_t i = 3; i < out.size(); i += 4) out[i] = 255;
  return out;
}

bool RenderDevice::Screenshot(const std::string& path) const {
  if (!impl->framed) {
    Log::Error("render: no frame drawn yet, no screenshot written to " + path);
    return false;
  }
  impl->MakeCurrent();
  // Read a band of rows at a time: a whole frame at once would be megabytes at the very moment a
  // run ends with a screenshot.
  constexpr int kBand = 32;
  const int w = impl->fboWidth, h = impl->fboHeight;
  const size_t stride = static_cast<size_t>(w) * 4;
  std::vector<uint8_t> band(stride * kBand);
  int bandTop = 0, bandRows = 0;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, impl->fbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  return PngWriter::Write(path, w, h, [&](int y) {
    if (y >= bandTop + bandRows) {
      bandTop = y;
      bandRows = std::min(kBand, h - y);
      // GL counts rows from the bottom: these are GL rows h - top - rows .. h - top - 1.
      glReadPixels(0, h - bandTop - bandRows, w, bandRows, GL_RGBA, GL_UNSIGNED_BYTE, band.data());
      for (size_t i = 3; i < band.size(); i += 4) band[i] = 255;
    }
    return band.data() + static_cast<size_t>(bandTop + bandRows - 1 - y) * stride;
  });
}

}  // namespace sv
