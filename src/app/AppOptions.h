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
  int frames = 0;                    ///< frames to run, 0..INT_MAX; 0 = until the player quits
  uint64_t seed = 1;                 ///< seed of the game's random numbers
  float frameTime = 0.02f;           ///< seconds per frame when headless, 0.0001..1 (fixed, so runs repeat)
  std::filesystem::path dataDir;     ///< empty: the default data folder
  std::filesystem::path contentDir;  ///< empty: the content folder of this build (see ParseAppOptions)
  std::filesystem::path screenshot;  ///< when set, the last frame is written there as a PNG
  bool autostart = false;            ///< enter the city straight from the menu
  bool fullscreen = false;
  int width = 1280;  ///< window or headless frame size, pixels
  int height = 720;
  std::filesystem::path record;  ///< when set, the run's seed, options and input are written there
  std::filesystem::path replay;  ///< when set, a recorded run is played back instead of live input
  bool verify = false;           ///< with replay: check the recorded state digests, exit 1 on a difference
  bool autoplay = false;         ///< the autopilot plays, through the same input a player uses
  int autoplayJobs = 0;          ///< with autoplay: stop after this many jobs, 0..INT_MAX (0: never)
};

/// Parses `argv`. On --help, returns 0 having printed the help; on an error, including a value the game
/// cannot use (a frame time that is not a number of seconds from 0.0001 to 1, a negative frame count),
/// prints one line to stderr and returns the exit code to leave with. Otherwise fills `options` and
/// returns nothing. Without --content-dir, an installed game's content folder is filled in (see
/// InstalledContentDirectory); a game run from its build tree leaves it empty.
std::optional<int> ParseAppOptions(int argc, const char* const* argv, AppOptions& options);

/// Where an installed game keeps its content: `<prefix>/share/sirenvale/content` for an executable in
/// `<prefix>/bin`. Empty when there is no such folder (a game run from its build tree).
std::filesystem::path InstalledContentDirectory(const std::filesystem::path& executable);

}  // namespace sv
