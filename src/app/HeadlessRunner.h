#pragma once
// Runs the game's frame loop with no window: a fixed frame time and a manual clock, so the same
// seed and inputs give the same run.

#include <string>

#include "app/AppOptions.h"

namespace sv {

class Scene;

struct RunSummary {
  int frames = 0;
  double simulatedSeconds = 0.0;
  double wallSeconds = 0.0;
};

RunSummary RunHeadless(Scene& scene, const AppOptions& options);
std::string FormatSummary(const RunSummary& summary);

}  // namespace sv
