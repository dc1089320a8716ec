// sirenvale: the game's executable. Thin on purpose: options, the services, the scene, the loop.

#include <cstdio>
#include <cstdlib>

#include "app/AppOptions.h"
#include "app/EngineServices.h"
#include "app/HeadlessRunner.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "world/WorldBuilder.h"

int main(int argc, char** argv) {
  sv::AppOptions options;
  if (auto exitCode = sv::ParseAppOptions(argc, argv, options)) return *exitCode;

  if (!options.headless) {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!display || !*display) && (!wayland || !*wayland)) {
      std::fprintf(stderr,
                   "sirenvale: no display found (DISPLAY and WAYLAND_DISPLAY are unset); "
                   "run with --headless to play without a window\n");
      return 2;
    }
    std::fprintf(stderr, "sirenvale: this build has no window yet; run with --headless\n");
    return 2;
  }

  sv::Random::InitState(options.seed);
  sv::EngineServices services(options);
  sv::Scene scene;
  services.Attach(scene);
  if (!sv::BuildGame(scene, sv::DefaultContentDirectory())) return 1;  // the content error is in the log
  const sv::RunSummary summary = sv::RunHeadless(scene, options);
  std::printf("%s\n", sv::FormatSummary(summary).c_str());
  return 0;
}
