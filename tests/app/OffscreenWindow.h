#pragma once
// A real SDL window and GL context for the windowed loop's tests, on SDL's offscreen video driver so
// no display server is needed.

#include <cstdlib>
#include <memory>

#include "platform/render/RenderDevice.h"

namespace sv::test {

/// A 320 x 240 window without vsync; null (with a log line) when none could be made.
inline std::unique_ptr<RenderDevice> OffscreenWindow() {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  RenderDevice::Settings settings;
  settings.width = 320;
  settings.height = 240;
  settings.vsync = false;
  return RenderDevice::Create(settings);
}

}  // namespace sv::test
