// --replay with a file the game cannot play: one clear line, and the game starts from the command
// line's own options; a good file puts the recorded seed and options in their place.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/RunSession.h"
#include "autopilot/Recording.h"
#include "platform/core/Log.h"

namespace sv {
namespace {

// The stream is a temporary, so it closes at the end of its statement and the bytes are written
// out before the path reaches a reader. Binary mode keeps them free of newline translation, and a
// file left by an earlier run is overwritten.
std::filesystem::path Write(const std::string& name, const std::string& bytes) {
  const auto path = std::filesystem::temp_directory_path() / name;
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

TEST(ReplayFile, AFileTheGameCannotPlayGetsOneLineAndTheGameStartsAsUsual) {
  const std::string header = EncodeHeader({9, 0.01f, 800, 600, true});
  const struct {
    std::filesystem::path path;
    std::string says;
  } cases[] = {
      {std::filesystem::temp_directory_path() / "sv-no-such-recording.rec", "cannot open"},
      {Write("sv-replay-json.rec", "{\"frames\": []}"), "no SVREC mark"},
      {Write("sv-replay-short.rec", header.substr(0, 9)), "header is cut short"},
  };
  for (const auto& c : cases) {
    AppOptions options;
    options.replay = c.path;
    // Both values are chosen to show a change: a refused file has to switch verify off, and seed 3
    // would turn into 9 if the cut header were partly applied.
    options.verify = true;
    options.seed = 3;
    // Made anew for each case, so the count of one entry holds per file.
    LogCapture log;
    EXPECT_FALSE(LoadReplay(options));
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].level, LogLevel::Error);
    EXPECT_TRUE(log.Contains(c.says)) << log.Entries()[0].message;
    EXPECT_TRUE(log.Contains("the game starts as usual"));
    EXPECT_TRUE(options.replay.empty()) << "no replay device: the player's own input";
    EXPECT_FALSE(options.verify);
    EXPECT_EQ(options.seed, 3u);
  }
}

TEST(ReplayFile, ARecordingBringsItsSeedAndOptionsEvenWhenCutShort) {
  const std::string header = EncodeHeader({9, 0.01f, 800, 600, true});
  const std::string frame = EncodeFrame({0.01f, {}});
  AppOptions options;
  // One whole frame, then the first four bytes of another: the loader keeps the first and reports
  // the break after frame 1.
  options.replay = Write("sv-replay-cut.rec", header + frame + frame.substr(0, 4));
  LogCapture log;
  const auto recording = LoadReplay(options);
  ASSERT_TRUE(recording);
  EXPECT_EQ(recording->Frames.size(), 1u);
  EXPECT_EQ(log.Count("is damaged (the file ends inside a record after frame 1)"), 1);
  EXPECT_EQ(options.seed, 9u);
  EXPECT_EQ(options.frameTime, 0.01f);
  EXPECT_EQ(options.width, 800);
  EXPECT_TRUE(options.autostart);
}

}  // namespace
}  // namespace sv
