/*
 * Turns the command line into an AppOptions with CLI11, each option bound straight to its field,
 * so whatever the player leaves out keeps the struct's default. Validators look at the raw text of
 * the frame count and frame time before it is converted. The result is an exit code to leave with,
 * or nothing when the game should go on. Only after a good parse is an empty content folder looked
 * up, starting from the path of the running executable.
 */
#include "app/AppOptions.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <system_error>

namespace sv {
namespace {

// A number spelled in full: no trailing text, nothing from the player's locale.
template <typename T>
std::optional<T> Parse(const std::string& text) {
  T value{};
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // Text such as "0.02s" parses as 0.02 but stops at the s, short of the end, so it is refused.
  // Empty text and numbers too large for T come back as errors.
  if (error != std::errc() || stop != end) return std::nullopt;
  return value;
}

// NaN passes every comparison a plain range check makes, and a frame time of NaN stops the clock.
CLI::Validator FrameTime() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        const std::optional<double> seconds = Parse<double>(text);
        // To CLI11 an empty string means the value is accepted, and any other text is the error
        // message. Both ends of the range are included.
        if (seconds && std::isfinite(*seconds) && *seconds >= 0.0001 && *seconds <= 1.0) return {};
        return text + " is not a frame time: give seconds from 0.0001 to 1";
      },
      "SECONDS in 0.0001..1");
}

CLI::Validator FrameCount() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        const std::optional<long long> frames = Parse<long long>(text);
        // Read as long long, 2147483648 still parses and fails this range test; 2147483647 is the
        // largest count that passes.
        if (frames && *frames >= 0 && *frames <= INT_MAX) return {};
        return text + " is not a number of frames: give a whole number from 0 (until quit) to " +
               std::to_string(INT_MAX);
      },
      "FRAMES in 0.." + std::to_string(INT_MAX));
}

std::filesystem::path RunningExecutable() {
  std::error_code ec;
  // This link exists on Linux. If it cannot be read, the error code leads to an empty path instead
  // of an exception.
  std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : path;
}

}  // namespace

std::optional<int> ParseAppOptions(int argc, const char* const* argv, AppOptions& options) {
  CLI::App app{"Sirenvale - answer the calls, race to hospital.", "sirenvale"};
  app.add_flag("--headless", options.headless, "Run without a window (no display needed)");
  app.add_option("--frames", options.frames, "Run this many frames, then exit (0: until quit)")
      ->check(FrameCount());
  app.add_option("--seed", options.seed, "Seed for the game's random numbers");
  app.add_option("--dt", options.frameTime, "Seconds per frame when headless")->check(FrameTime());
  app.add_option("--data-dir", options.dataDir,
                 "Folder for saves and caches (default ~/.local/share/sirenvale)");
  app.add_option("--content-dir", options.contentDir,
                 "Folder of the game's content (default: the installed game's, else this build's)");
  app.add_option("--screenshot", options.screenshot, "Write the last frame as a PNG (also headless)");
  app.add_flag("--autostart", options.autostart, "Enter the city straight from the menu");
  app.add_flag("--fullscreen", options.fullscreen, "Start in fullscreen (F11 toggles it)");
  app.add_option("--width", options.width, "Window or frame width in pixels")->check(CLI::Range(320, 7680));
  app.add_option("--height", options.height, "Window or frame height in pixels")
      ->check(CLI::Range(240, 4320));
  app.add_option("--record", options.record, "Record the run (seed, options, every frame's input) to FILE");
  app.add_option("--replay", options.replay, "Play back a run recorded with --record");
  app.add_flag("--verify", options.verify, "With --replay: check the run against the recorded state")
      ->needs("--replay");
  app.add_flag("--autoplay", options.autoplay, "Let the autopilot play (keys and taps, as a player)");
  app.add_option("--autoplay-jobs", options.autoplayJobs, "With --autoplay: stop after this many jobs")
      ->check(CLI::Range(0, INT_MAX))
      ->needs("--autoplay");
  // CallForHelp is itself a ParseError, so it has to be caught first, or --help would be reported
  // on stderr as a mistake.
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    std::fprintf(stderr, "sirenvale: %s (sirenvale --help lists the options)\n", e.what());
    return e.get_exit_code();
  }
  if (options.contentDir.empty()) options.contentDir = InstalledContentDirectory(RunningExecutable());
  return std::nullopt;
}

std::filesystem::path InstalledContentDirectory(const std::filesystem::path& executable) {
  if (executable.empty()) return {};
  // /usr/bin/sirenvale gives /usr/share/sirenvale/content: the first parent_path drops the file
  // name, the second the bin folder.
  const std::filesystem::path content =
      executable.parent_path().parent_path() / "share" / "sirenvale" / "content";
  std::error_code ec;
  // With the error code, a folder that is missing or cannot be examined counts as false rather
  // than throwing.
  return std::filesystem::is_directory(content, ec) ? content : std::filesystem::path();
}

}  // namespace sv
