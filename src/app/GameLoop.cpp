#include "app/GameLoop.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "app/FrameLimiter.h"
#include "app/QuitSignals.h"
#include "game/ButtonHandler.h"
#include "game/GameManager.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/input/SdlInput.h"
#include "platform/render/RenderDevice.h"

namespace sv {
namespace {

// The menu's own start button, pressed the way controller navigation presses it, so --autostart
// takes exactly the player's path into the city.
bool PressStartButton(Scene& scene) {
  for (ButtonHandler* button : scene.FindObjectsOfType<ButtonHandler>()) {
    if (button->ButtonActionType == ButtonHandler::ButtonType::StartGameMap1) {
      button->OnControllerSelect();
      return true;
    }
  }
  return false;
}

class Autostart {
 public:
  explicit Autostart(bool wanted) : pending(wanted) {}
  // The menu comes up on the second frame; press start once it is there.
  void AfterFrame(Scene& scene, int frame) {
    if (!pending || frame < 2) return;
    pending = false;
    if (!PressStartButton(scene)) Log::Warning("app: --autostart found no start button on the menu");
  }

 private:
  bool pending;
};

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

int RunHeadless(Scene& scene, RenderDevice* device, const AppOptions& options) {
  const auto start = std::chrono::steady_clock::now();
  Autostart autostart(options.autostart);
  RunSummary summary;
  for (int i = 0; i < options.frames && !QuitRequested(); ++i) {
    scene.Frame(options.frameTime);
    ++summary.frames;
    summary.simulatedSeconds += options.frameTime;
    autostart.AfterFrame(scene, summary.frames);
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
  return 0;
}

int RunWindowed(Scene& scene, RenderDevice& device, const AppOptions& options) {
  Autostart autostart(options.autostart);
  auto focus = device.OnFocusChanged.Add([&scene](bool hasFocus) { scene.SendApplicationFocus(hasFocus); });
  auto* sdlInput = dynamic_cast<SdlInput*>(&Input::Current());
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
    const float dt = static_cast<float>(std::clamp(Seconds(now - last), 0.0, 0.1));
    last = now;
    // Touch and mouse positions are read against the frame the player sees.
    if (sdlInput) sdlInput->SetScreenSize(device.Width(), device.Height());
    scene.Frame(dt);
    ++frames;
    autostart.AfterFrame(scene, frames);
    if (Input::Current().GetKeyDown(KeyCode::F11)) device.ToggleFullscreen();
    if (options.frames > 0 && frames >= options.frames) break;
    if (!device.IsVsyncActive()) limiter.EndFrame();
  }
  device.OnFocusChanged.Remove(focus);
  EndRun(scene);
  if (!options.screenshot.empty() && !device.Screenshot(options.screenshot.string())) {
    std::fprintf(stderr, "sirenvale: could not write the screenshot %s\n", options.screenshot.c_str());
    return 1;
  }
  return 0;
}

std::string FormatSummary(const RunSummary& s) {
  char line[160];
  std::snprintf(line, sizeof line, "sirenvale: %d frames, %.3f s simulated, %.3f s wall", s.frames,
                s.simulatedSeconds, s.wallSeconds);
  return line;
}

}  // namespace sv
