#pragma once
// What a run does around its frames besides playing them: pressing start for --autostart, writing a
// recording, playing one back and checking it.

#include <memory>
#include <optional>

#include "app/AppOptions.h"
#include "autopilot/Recording.h"

namespace sv {

class EngineServices;
class Recorder;
class Replayer;
class Scene;

class RunSession {
 public:
  /// `replay`: the recording loaded for --replay (the services then read a replay device).
  RunSession(const AppOptions& options, EngineServices& services, std::optional<Recording> replay);
  ~RunSession();

  /// The time of the frame about to run: a replayed frame's own, else `deltaTime`.
  float BeforeFrame(float deltaTime);
  /// After frame number `frame` (from 1) of `deltaTime` seconds.
  void AfterFrame(Scene& scene, float deltaTime, int frame);
  /// A replay has played all its frames.
  bool Finished() const;
  /// Reports what the run checked; the exit code to leave with (1 when a replay differed).
  int Finish() const;

 private:
  EngineServices& services;
  bool autostartPending;
  bool verify;
  std::unique_ptr<Recorder> recorder;
  std::unique_ptr<Replayer> replayer;
};

/// Reads --replay's file and takes the recorded seed and options into `options`. On a file that cannot
/// be played, one log line, the replay is dropped and the game starts as usual.
std::optional<Recording> LoadReplay(AppOptions& options);

}  // namespace sv
