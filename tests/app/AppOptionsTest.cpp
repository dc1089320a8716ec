// The executable's command line: values the game cannot use are refused with one line, and an installed
// game finds its content beside its executable.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/AppOptions.h"

namespace sv {
namespace {

// Runs argument lists through ParseAppOptions in process and checks the exit code, the options
// filled in and the text sent to stderr. ParseArgs gathers these three into one Parsed, so
// refusals and accepted values are checked alike. An empty exitCode means the arguments were
// accepted; a set one is 0 for --help and non-zero for a refused value. The last test builds a
// small install tree in the temp folder and adds the content folder halfway, to see the lookup
// change.
struct Parsed {
  std::optional<int> exitCode;
  AppOptions options;
  std::string err;
};

Parsed ParseArgs(std::vector<std::string> args) {
  args.insert(args.begin(), "sirenvale");
  std::vector<const char*> argv;
  // Pointers are taken only after the program name is in place as argv[0], since the insert moves
  // the strings and would leave earlier c_str() results dangling.
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  Parsed parsed;
  testing::internal::CaptureStderr();
  parsed.exitCode = ParseAppOptions(static_cast<int>(argv.size()), argv.data(), parsed.options);
  parsed.err = testing::internal::GetCapturedStderr();
  return parsed;
}

TEST(AppOptions, ValuesTheGameCannotUseAreRefusedWithOneLine) {
  // Near misses included: 1e-40 is positive but below the smallest normal float (about 1.2e-38),
  // and 99999999999 does not fit a 32-bit int.
  const std::vector<std::vector<std::string>> cases = {
      {"--dt", "nan"},
      {"--dt", "-nan"},
      {"--dt", "inf"},
      {"--dt", "-0.02"},
      {"--dt", "0"},
      {"--dt", "1e-40"},
      {"--dt", "2"},
      {"--dt", "fast"},
      {"--frames", "-1"},
      {"--frames", "1e3"},
      {"--frames", "99999999999"},
      {"--width", "100"},
  };
  for (const auto& args : cases) {
    SCOPED_TRACE(args[0] + " " + args[1]);
    const Parsed parsed = ParseArgs(args);
    ASSERT_TRUE(parsed.exitCode.has_value());
    EXPECT_NE(*parsed.exitCode, 0);
    EXPECT_EQ(std::count(parsed.err.begin(), parsed.err.end(), '\n'), 1) << parsed.err;
    EXPECT_NE(parsed.err.find(args[0] + ": "), std::string::npos) << parsed.err;
    // The largest double written out in full has 309 digits, so a message quoting it as a limit
    // would fail here.
    EXPECT_LT(parsed.err.size(), 200u) << "no 309-digit limits";
  }
}

TEST(AppOptions, UsableValuesAreTakenAsGiven) {
  const Parsed parsed =
      ParseArgs({"--headless", "--dt", "0.0001", "--frames", "2147483647", "--seed", "7", "--width", "320"});
  ASSERT_FALSE(parsed.exitCode.has_value()) << parsed.err;
  EXPECT_EQ(parsed.options.frameTime, 0.0001f);
  EXPECT_EQ(parsed.options.frames, 2147483647);
  EXPECT_EQ(parsed.options.seed, 7u);
  EXPECT_EQ(parsed.options.width, 320);
  EXPECT_EQ(ParseArgs({"--dt", "1", "--frames", "0"}).options.frameTime, 1.0f);
  EXPECT_EQ(ParseArgs({"--help"}).exitCode, 0);
}

TEST(AppOptions, AnInstalledGameFindsItsContentBesideItsExecutable) {
  namespace fs = std::filesystem;
  const fs::path prefix = fs::path(testing::TempDir()) / "sv-app-options-prefix";
  // A tree left by an earlier run would already hold the content folder and break the first check.
  fs::remove_all(prefix);
  fs::create_directories(prefix / "bin");
  std::ofstream(prefix / "bin" / "sirenvale") << "";
  EXPECT_EQ(InstalledContentDirectory(prefix / "bin" / "sirenvale"), fs::path()) << "not installed yet";
  fs::create_directories(prefix / "share" / "sirenvale" / "content");
  EXPECT_EQ(InstalledContentDirectory(prefix / "bin" / "sirenvale"),
            prefix / "share" / "sirenvale" / "content");
  EXPECT_EQ(InstalledContentDirectory(fs::path()), fs::path());
  // An explicit folder wins over the installed one.
  EXPECT_EQ(ParseArgs({"--content-dir", "/elsewhere"}).options.contentDir, fs::path("/elsewhere"));
  fs::remove_all(prefix);
}

}  // namespace
}  // namespace sv
