/*
 * Joins the optional parts of a run (replay, autopilot, recording, demo, autostart) to the frame
 * loop. LoadReplay first rewrites the options from the recording, then the constructor builds the
 * parts those options ask for. In each frame BeforeFrame supplies input and the frame time, the
 * loop runs the scene, and AfterFrame lets the parts see the result. Finished tells the loop when
 * to stop, and Finish gives the exit code.
 */
#include "app/RunSession.h"

#include <cstdio>

#include "app/DemoMode.h"
#include "app/EngineServices.h"
#include "autopilot/Autopilot.h"
#include "autopilot/Recorder.h"
#include "autopilot/Replayer.h"
#include "game/ButtonHandler.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/input/ReplayInput.h"
#include "platform/input/ScriptedInput.h"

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

}  // namespace

std::optional<Recording> LoadReplay(AppOptions& options) {
  if (options.replay.empty()) return std::nullopt;
  std::optional<Recording> recording = Replayer::Load(options.replay);
  if (!recording) {
    // With both cleared the options describe a run without replay. EngineServices picks its input
    // device by options.replay, so this function has to run before it is built.
    options.replay.clear();
    options.verify = false;
    return std::nullopt;
  }
  const RecordingHeader& h = recording->Header;
  // The recording's values replace those from the command line, since the recorded input only
  // leads to the same run from the same start.
  options.seed = h.Seed;
  options.frameTime = h.FrameTime;
  options.width = h.Width;
  options.height = h.Height;
  options.autostart = h.Autostart;
  return recording;
}

RunSession::RunSession(const AppOptions& options)
    : services(nullptr), autostartPending(options.autostart), verify(false) {}

RunSession::RunSession(const AppOptions& options, EngineServices& engine, std::optional<Recording> replay)
    : services(&engine), autostartPending(options.autostart), verify(options.verify) {
  EngineServices& services = engine;
  if (replay) {
    // The cast succeeds only if EngineServices was built with options.replay set; with another
    // device no replayer is made.
    auto* device = dynamic_cast<ReplayInput*>(&services.Input());
    if (device) replayer = std::make_unique<Replayer>(std::move(*replay), *device);
  } else if (options.autoplay) {
    // The autopilot has an input device of its own; the player's is still read, so a window's
    // events do not pile up.
    pilotInput = std::make_unique<ScriptedInput>();
    autopilot = std::make_unique<Autopilot>(*pilotInput);
    autoplayJobs = options.autoplayJobs;
    // From here the game reads the pilot's device in place of the one EngineServices installed.
    Input::SetCurrent(pilotInput.get());
  }
  if (!options.record.empty()) {
    RecordingHeader header;
    header.Seed = options.seed;
    header.FrameTime = options.frameTime;
    header.Width = options.width;
    header.Height = options.height;
    header.Autostart = options.autostart;
    recorder = Recorder::Create(options.record, header);
    // The recorder listens to whichever device the game reads: the pilot's under autoplay,
    // otherwise the engine's. When no recorder was made, the run goes on unrecorded.
    if (recorder && pilotInput) pilotInput->SetListener(recorder.get());
    if (recorder && !pilotInput) services.Listen(recorder.get());
  }
  // A recorded or replayed run must not turn into a demo halfway; headless runs are scripted.
  if (!options.headless && !autopilot && !replayer && !recorder)
    demo = std::make_unique<DemoMode>(services.Input());
}

RunSession::~RunSession() {
  // A demo still playing puts the player's device and store back, so the engine must outlive the
  // session. The recorder and the pilot's device are likewise unhooked before they are destroyed.
  demo.reset();
  if (recorder) services->Listen(nullptr);
  if (pilotInput) Input::SetCurrent(&services->Input());
}

float RunSession::BeforeFrame(Scene& scene, float deltaTime) {
  // The replayer's frame time replaces the caller's, so a replay does not depend on how fast this
  // machine runs.
  if (replayer && replayer->HasFrames()) return replayer->StartFrame();
  if (autopilot) {
    services->Input().BeginFrame(deltaTime);
    autopilot->Think(scene, deltaTime);
  }
  if (demo) demo->BeforeFrame(scene, deltaTime);
  return deltaTime;
}

void RunSession::AfterFrame(Scene& scene, float deltaTime, int frame) {
  // The menu comes up on the second frame; press start once it is there.
  if (autostartPending && frame >= 2) {
    // Cleared before the press, so it is tried once only. The press comes before the recorder and
    // replayer look at the scene, in a recording and its replay alike.
    autostartPending = false;
    if (!PressStartButton(scene)) Log::Warning("app: --autostart found no start button on the menu");
  }
  if (recorder) recorder->FrameDone(scene, deltaTime);
  if (replayer) replayer->FrameDone(scene);
  if (demo) demo->AfterFrame(deltaTime);
}

InputDevice& RunSession::PlayerInput() { return services ? services->Input() : Input::Current(); }

bool RunSession::Finished() const {
  // With 3 jobs asked for, the run ends once 3 have been played; with 0 the autopilot never ends
  // it.
  if (autopilot) return autoplayJobs > 0 && autopilot->GetSummary().played >= autoplayJobs;
  return replayer && !replayer->HasFrames();
}

int RunSession::Finish() const {
  if (autopilot) std::printf("%s\n", autopilot->SummaryLine().c_str());
  // Without --verify a replay exits with 0 whatever it found; with it, a first difference makes
  // the exit code 1.
  if (!replayer || !verify) return 0;
  if (const auto& difference = replayer->FirstDifference()) {
    std::printf("sirenvale: the replay differs from the recording at %s\n", difference->c_str());
    return 1;
  }
  std::printf("sirenvale: the replay matches the recording (%d state digests over %d frames)\n",
              replayer->DigestsCompared(), replayer->FrameCount());
  return 0;
}

}  // namespace sv
