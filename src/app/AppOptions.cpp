#include "app/AppOptions.h"

#include <CLI/CLI.hpp>

namespace sv {

std::optional<int> ParseAppOptions(int argc, const char* const* argv, AppOptions& options) {
  CLI::App app{"Sirenvale - answer the calls, race to hospital.", "sirenvale"};
  app.add_flag("--headless", options.headless, "Run without a window (no display needed)");
  app.add_option("--frames", options.frames, "Run this many frames, then exit (0: until quit)")
      ->check(CLI::NonNegativeNumber);
  app.add_option("--seed", options.seed, "Seed for the game's random numbers");
  app.add_option("--dt", options.frameTime, "Seconds per frame when headless")
      ->check(CLI::Range(0.0001f, 1.0f));
  app.add_option("--data-dir", options.dataDir,
                 "Folder for saves and caches (default ~/.local/share/sirenvale)");
  app.add_option("--content-dir", options.contentDir, "Folder of the game's content (default: this build's)");
  app.add_option("--screenshot", options.screenshot, "Write the last frame as a PNG (also headless)");
  app.add_flag("--autostart", options.autostart, "Enter the city straight from the menu");
  app.add_flag("--fullscreen", options.fullscreen, "Start in fullscreen (F11 toggles it)");
  app.add_option("--width", options.width, "Window or frame width in pixels")->check(CLI::Range(320, 7680));
  app.add_option("--height", options.height, "Window or frame height in pixels")
      ->check(CLI::Range(240, 4320));
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e);
  }
  return std::nullopt;
}

}  // namespace sv
