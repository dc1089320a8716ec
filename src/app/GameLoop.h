#pragma once
// The frame loops of the executable: headless (a fixed frame time and a manual clock, so the same seed
// and inputs give the same run) and windowed (real time, until the player quits or closes the window).

#include <string>

#include "app/AppOptions.h"

namespace sv {

class RenderDevice;
class RunSession;
class Scene;

struct RunSummary {
  int frames = 0;
  double simulatedSeconds = 0.0;
  double wallSeconds = 0.0;
};

/// Runs `options.frames` frames (a replay: to its end, unless --frames stops it sooner). With a device, the
/// last frame is drawn and, when asked, saved as a PNG. Returns the process exit code.
int RunHeadless(Scene& scene, RenderDevice* device, const AppOptions& options, RunSession& session);
/// Runs until quit; `options.frames` > 0 stops after that many frames. Returns the process exit code.
int RunWindowed(Scene& scene, RenderDevice& device, const AppOptions& options, RunSession& session);
/// The same with a session that only does --autostart.
int RunHeadless(Scene& scene, RenderDevice* device, const AppOptions& options);
int RunWindowed(Scene& scene, RenderDevice& device, const AppOptions& options);

std::string FormatSummary(const RunSummary& summary);

}  // namespace sv
