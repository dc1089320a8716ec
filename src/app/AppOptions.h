#pragma once
// The command line of the sirenvale executable.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace sv {

struct AppOptions {
  bool headless = false;
  int frames = 0;                    ///< frames to run; 0 = until the player quits
  uint64_t seed = 1;                 ///< seed of the game's random numbers
  float frameTime = 0.02f;           ///< seconds per frame when headless (fixed, so runs repeat)
  std::filesystem::path dataDir;     ///< empty: the default data folder
  std::filesystem::path contentDir;  ///< empty: the content folder of this build
  std::filesystem::path screenshot;  ///< when set, the last frame is written there as a PNG
  bool autostart = false;            ///< enter the city straight from the menu
  bool fullscreen = false;
  int width = 1280;  ///< window or headless frame size, pixels
  int height = 720;
};

/// Parses `argv`. On --help or an error, returns the exit code to leave with and prints to
/// stdout/stderr; otherwise fills `options` and returns nothing.
std::optional<int> ParseAppOptions(int argc, const char* const* argv, AppOptions& options);

}  // namespace sv
