#pragma once
// What a run does around its frames besides playing them: pressing start for --autostart, writing a
// recording, playing one back and checking it, the autopilot's turn, and the menu's demo in a window.

#include <memory>
#include <optional>

#include "app/AppOptions.h"
#include "autopilot/Recording.h"

namespace sv {

class Autopilot;
class DemoMode;
class EngineServices;
class InputDevice;
class ScriptedInput;
class Recorder;
class Replayer;
class Scene;

class RunSession {
 public:
  /// A run that only presses start for --autostart, reading the current input device.
  explicit RunSession(const AppOptions& options);
  /// `replay`: the recording loaded for --replay (the services then read a replay device).
  RunSession(const AppOptions& options, EngineServices& services, std::optional<Recording> replay);
  ~RunSession();

  /// Before the frame: the autopilot's input for it. The time of the frame about to run: a replayed
  /// frame's own, else `deltaTime`.
  float BeforeFrame(Scene& scene, float deltaTime);
  /// After frame number `frame` (from 1) of `deltaTime` seconds.
  void AfterFrame(Scene& scene, float deltaTime, int frame);
  /// The player's own device (the window's keys and mouse), whoever drives the game.
  InputDevice& PlayerInput();
  /// A replay has played all its frames, or the autopilot its jobs.
  bool Finished() const;
  /// Reports what the run checked; the exit code to leave with (1 when a replay differed).
  int Finish() const;

 private:
  EngineServices* services;
  bool autostartPending;
  bool verify;
  std::unique_ptr<Recorder> recorder;
  std::unique_ptr<Replayer> replayer;
  std::unique_ptr<ScriptedInput> pilotInput;
  std::unique_ptr<Autopilot> autopilot;
  int autoplayJobs = 0;
  std::unique_ptr<DemoMode> demo;
};

/// Reads --replay's file and takes the recorded seed and options into `options`. On a file that cannot
/// be played, one log line, the replay is dropped and the game starts as usual.
std::optional<Recording> LoadReplay(AppOptions& options);

}  // namespace sv
