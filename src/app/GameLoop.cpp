#include "app/GameLoop.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "app/FrameLimiter.h"
#include "app/QuitSignals.h"
#include "app/RunSession.h"
#include "game/GameManager.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/input/SdlInput.h"
#include "platform/render/RenderDevice.h"

namespace sv {
namespace {

constexpr double kTargetFramesPerSecond = 60.0;

bool QuitRequested() {
  if (const int signal = QuitSignalReceived()) {
    static bool said = false;
    if (!said) Log::Info("app: quitting on signal " + std::to_string(signal));
    said = true;
    return true;
  }
  return GameManager::Instance && GameManager::Instance->QuitRequested();
}

// Every way out of a loop ends here: the game hears that it quits and writes what it counted.
void EndRun(Scene& scene) { scene.SendApplicationQuit(); }

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

}  // namespace

int RunHeadless(Scene& scene, RenderDevice* device, const AppOptions& options, RunSession& session) {
  const auto start = std::chrono::steady_clock::now();
  RunSummary summary;
  // A replay runs to its end and the autopilot through its jobs, unless told to stop sooner.
  const bool toTheEnd = options.frames == 0 && (!options.replay.empty() || options.autoplay);
  while ((toTheEnd || summary.frames < options.frames) && !QuitRequested() && !session.Finished()) {
    const float dt = session.BeforeFrame(scene, options.frameTime);
    scene.Frame(dt);
    ++summary.frames;
    summary.simulatedSeconds += dt;
    session.AfterFrame(scene, dt, summary.frames);
  }
  EndRun(scene);
  summary.wallSeconds = Seconds(std::chrono::steady_clock::now() - start);
  std::printf("%s\n", FormatSummary(summary).c_str());
  if (!options.screenshot.empty()) {
    if (!device || summary.frames == 0 || !device->Screenshot(options.screenshot.string())) {
      std::fprintf(stderr, "sirenvale: could not write the screenshot %s\n", options.screenshot.c_str());
      return 1;
    }
  }
  return session.Finish();
}

int RunWindowed(Scene& scene, RenderDevice& device, const AppOptions& options, RunSession& session) {
  auto focus = device.OnFocusChanged.Add([&scene](bool hasFocus) { scene.SendApplicationFocus(hasFocus); });
  auto* sdlInput = dynamic_cast<SdlInput*>(&session.PlayerInput());
  auto last = std::chrono::steady_clock::now();
  // The game asks for 60 frames a second; a display with vsync paces the loop itself.
  FrameLimiter limiter(kTargetFramesPerSecond);
  if (!device.IsVsyncActive()) Log::Info("app: no vsync; the loop holds itself to 60 frames a second");
  int frames = 0;
  while (!device.IsCloseRequested() && !QuitRequested()) {
    // The window's own events come first, so this frame reads touches against the size the window has
    // now (the first frame too, when the window may not have the size it was asked for).
    if (!device.ProcessWindowEvents()) break;
    const auto now = std::chrono::steady_clock::now();
    // A stall (a dragged window, a breakpoint) must not turn into one giant step.
    const float dt =
        session.BeforeFrame(scene, static_cast<float>(std::clamp(Seconds(now - last), 0.0, 0.1)));
    last = now;
    // Touch and mouse positions are read against the frame the player sees.
    if (sdlInput) sdlInput->SetScreenSize(device.Width(), device.Height());
    scene.Frame(dt);
    ++frames;
    session.AfterFrame(scene, dt, frames);
    if (session.Finished()) break;
    if (session.PlayerInput().GetKeyDown(KeyCode::F11)) device.ToggleFullscreen();
    if (options.frames > 0 && frames >= options.frames) break;
    if (!device.IsVsyncActive()) limiter.EndFrame();
  }
  device.OnFocusChanged.Remove(focus);
  EndRun(scene);
  if (!options.screenshot.empty() && !device.Screenshot(options.screenshot.string())) {
    std::fprintf(stderr, "sirenvale: could not write the screenshot %s\n", options.screenshot.c_str());
    return 1;
  }
  return session.Finish();
}

int RunHeadless(Scene& scene, RenderDevice* device, const AppOptions& options) {
  RunSession session(options);
  return RunHeadless(scene, device, options, session);
}

int RunWindowed(Scene& scene, RenderDevice& device, const AppOptions& options) {
  RunSession session(options);
  return RunWindowed(scene, device, options, session);
}

std::string FormatSummary(const RunSummary& s) {
  char line[160];
  std::snprintf(line, sizeof line, "sirenvale: %d frames, %.3f s simulated, %.3f s wall", s.frames,
                s.simulatedSeconds, s.wallSeconds);
  return line;
}

}  // namespace sv
