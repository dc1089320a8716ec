/*
 * Steps a scene by the same frame time for a set number of frames and reports simulated against
 * real time; here a count of 0 runs no frames at all, and 50 frames of 0.02 make about 1 simulated
 * second.
 */
#include "app/HeadlessRunner.h"

#include <chrono>
#include <cstdio>

#include "platform/core/Scene.h"

namespace sv {

RunSummary RunHeadless(Scene& scene, const AppOptions& options) {
  const auto start = std::chrono::steady_clock::now();
  RunSummary summary;
  for (int i = 0; i < options.frames; ++i) {
    scene.Frame(options.frameTime);
    ++summary.frames;
    summary.simulatedSeconds += options.frameTime;
  }
  summary.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return summary;
}

std::string FormatSummary(const RunSummary& s) {
  char line[160];
  std::snprintf(line, sizeof line, "sirenvale: %d frames, %.3f s simulated, %.3f s wall", s.frames,
                s.simulatedSeconds, s.wallSeconds);
  return line;
}

}  // namespace sv
