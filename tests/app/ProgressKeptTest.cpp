// What the game counts survives every way out: quitting through the leave dialog, going back to the
// main menu, a termination signal and a closed window, each through the executable's own frame loop
// and a preferences file on disk; a kill at any moment costs at most the last 30 s of counting; and a
// disk that fills up or a save that cannot be written is told to the player once and costs nothing once
// it can be written again.

#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "OffscreenWindow.h"
#include "StoredRecords.h"
#include "TestNames.h"
#include "app/GameLoop.h"
#include "app/QuitSignals.h"
#include "game/ButtonHandler.h"
#include "game/ProgressCheckpoint.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/InputPollSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/prefs/TempFolder.h"
#include "platform/render/RenderDevice.h"
#include "platform/ui/UILabel.h"
#include "screens/MessagePopupManager.h"
#include "screens/ScreenManager.h"
#include "vehicles/VehicleManager.h"
#include "world/WorldBuilder.h"

extern char** environ;

namespace sv::test {
namespace {

namespace fs = std::filesystem;
using BT = ButtonHandler::ButtonType;
constexpr float Dt = 0.02f;

fs::path FreshFolder(const std::string& name) {
  const fs::path dir = fs::temp_directory_path() / ("sv-progress-" + std::to_string(getpid()) + "-" + name);
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

/// The game as the executable runs it headless: its store in a folder on disk, keys from a script.
class PlayedGame {
 public:
  explicit PlayedGame(const fs::path& folder) : prefs(PrefsStore::Open(folder)), use(*prefs) {
    Input::SetCurrent(&input);
    scene.AddSystem<InputPollSystem>();
    built = BuildGame(scene, DefaultContentDirectory()).has_value();
  }
  ~PlayedGame() { Input::SetCurrent(nullptr); }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) scene.Frame(Dt);
    frames += count;
  }
  /// Seconds of play so far (every frame is Dt long).
  double Played() const { return frames * double{Dt}; }
  /// Clicks the shown button with that action, as the player would.
  bool Click(BT action) {
    for (ButtonHandler* button : scene.FindObjectsOfType<ButtonHandler>())
      if (button->ButtonActionType == action) {
        button->OnClick();
        return true;
      }
    return false;
  }
  void Key(KeyCode key) {
    input.PressKey(key);
    Frames(1);
    input.ReleaseKey(key);
    Frames(1);
  }
  /// From the menu's play button until the HUD is up.
  bool EnterCity() {
    Frames(2);
    if (!Click(BT::StartGameMap1)) return false;
    for (int i = 0; i < 200 && !ScreenManager::Instance->IsScreenTopmost(ScreenManager::ScreenType::Ingame);
         ++i)
      Frames(1);
    return ScreenManager::Instance->IsScreenTopmost(ScreenManager::ScreenType::Ingame);
  }
  void Drive(int frames) {
    input.PressKey(KeyCode::W);
    Frames(frames);
    input.ReleaseKey(KeyCode::W);
  }
  float Miles() const { return VehicleManager::Instance->TotalDriveDistance; }

  std::unique_ptr<PrefsStore> prefs;
  PrefsStore::ScopedCurrent use;
  ScriptedInput input;
  Scene scene;
  bool built = false;
  int frames = 0;
};

/// What a store on disk holds of what the game counted.
struct Kept {
  float miles, vehicleMiles, driveTime;
  AnalyticsStore progress;
};

Kept ReadKept(const fs::path& folder) {
  auto store = PrefsStore::Open(folder);
  return {store->GetFloat(VehicleManager::DriveDistanceKey),
          store->GetFloat(VehicleManager::VehicleDistanceKey(0)),
          store->GetFloat(VehicleManager::DriveTimeKey), StoredRecord<AnalyticsStore>(*store)};
}

// ---- the ways out, in process --------------------------------------------------------------------

TEST(ProgressKept, QuittingThroughTheLeaveDialogKeepsTheMileageTimeAndLaunches) {
  const fs::path folder = FreshFolder("leave");
  float miles = 0.0f;
  {
    PlayedGame game(folder);
    ASSERT_TRUE(game.built);
    ASSERT_TRUE(game.EnterCity());
    game.Drive(300);
    miles = game.Miles();
    ASSERT_GT(miles, 0.01f);
    game.Key(KeyCode::Escape);  // the pause screen
    game.Key(KeyCode::Escape);  // the leave dialog over it
    ASSERT_TRUE(ScreenManager::Instance->IsScreenActive(ScreenManager::ScreenType::Backscreen));
    ASSERT_TRUE(game.Click(BT::BackscreenQuit));
    AppOptions options;
    options.headless = true;
    options.frames = 1000;
    EXPECT_EQ(RunHeadless(game.scene, nullptr, options), 0);
  }
  const Kept kept = ReadKept(folder);
  EXPECT_FLOAT_EQ(kept.miles, miles);
  EXPECT_FLOAT_EQ(kept.vehicleMiles, miles);
  EXPECT_FLOAT_EQ(kept.progress.MileageVehicle0, miles);
  EXPECT_GT(kept.driveTime, 5.0f);
  EXPECT_EQ(kept.progress.TotalLaunches, 1);
  EXPECT_GT(kept.progress.TotalPlayTime, kept.driveTime);

  // The next start goes on from there: the distance is the one the unlocks are judged on.
  PlayedGame again(folder);
  again.Frames(2);
  EXPECT_FLOAT_EQ(again.Miles(), miles);
  EXPECT_EQ(SaveDataManager::Instance->PlayerAnalytics.TotalLaunches, 2);
}

TEST(ProgressKept, GoingBackToTheMainMenuWritesWhatWasCounted) {
  const fs::path folder = FreshFolder("menu");
  PlayedGame game(folder);
  ASSERT_TRUE(game.EnterCity());
  game.Drive(200);
  game.Key(KeyCode::Escape);
  ASSERT_TRUE(game.Click(BT::GoMainMenu));
  EXPECT_TRUE(ScreenManager::Instance->IsScreenTopmost(ScreenManager::ScreenType::Menu));
  // Written and flushed by now: a second reader of the file sees it while the game still runs.
  const Kept kept = ReadKept(folder);
  EXPECT_FLOAT_EQ(kept.miles, game.Miles());
  EXPECT_GT(kept.miles, 0.0f);
  EXPECT_FLOAT_EQ(kept.driveTime, VehicleManager::Instance->TotalDriveTime);
  EXPECT_EQ(kept.progress.TotalLaunches, 1);
  EXPECT_GT(kept.progress.TotalPlayTime, 4.0f);
}

TEST(ProgressKept, PlayIsWrittenThroughEveryThirtySecondsWithoutAnyWayOut) {
  const fs::path folder = FreshFolder("periodic");
  PlayedGame game(folder);
  ASSERT_TRUE(game.EnterCity());
  game.Drive(100);
  EXPECT_EQ(ProgressCheckpoint::Instance->Checkpoints(), 0);
  game.Frames(static_cast<int>(ProgressCheckpoint::CheckpointSeconds / Dt) + 5);
  EXPECT_EQ(ProgressCheckpoint::Instance->Checkpoints(), 1);
  const Kept kept = ReadKept(folder);
  EXPECT_GT(kept.miles, 0.0f);
  EXPECT_GT(kept.driveTime, 25.0f);
  EXPECT_NEAR(kept.progress.TotalPlayTime, 30.0f, 0.05f);
}

/// Drives in a real (offscreen) window, takes `wayOut`, then runs the windowed loop, which must end at
/// once rather than after its 500 frames. Returns the miles driven.
template <class WayOut>
float DriveThenLeaveTheWindow(const fs::path& folder, WayOut wayOut) {
  auto device = OffscreenWindow();
  EXPECT_NE(device, nullptr);
  if (!device) return 0.0f;
  PlayedGame game(folder);
  EXPECT_TRUE(game.EnterCity());
  game.Drive(150);
  wayOut();
  AppOptions options;
  options.frames = 500;
  const int64_t before = Time::FrameCount();
  EXPECT_EQ(RunWindowed(game.scene, *device, options), 0);
  EXPECT_LE(Time::FrameCount() - before, 1);
  return game.Miles();
}

TEST(ProgressKept, ATerminationSignalEndsTheWindowedLoopAsAQuitAndWritesEverything) {
  const fs::path folder = FreshFolder("sigterm-window");
  const float miles = DriveThenLeaveTheWindow(folder, [] {
    InstallQuitSignalHandlers();
    std::raise(SIGTERM);  // handled: the process goes on to end the loop
    EXPECT_EQ(QuitSignalReceived(), SIGTERM);
  });
  const Kept kept = ReadKept(folder);
  EXPECT_GT(miles, 0.0f);
  EXPECT_FLOAT_EQ(kept.miles, miles);
  EXPECT_EQ(kept.progress.TotalLaunches, 1);
}

TEST(ProgressKept, ClosingTheWindowWritesEverything) {
  const fs::path folder = FreshFolder("window-close");
  const float miles = DriveThenLeaveTheWindow(folder, [] {
    // What the window manager sends when the player clicks the window's close button.
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    EXPECT_EQ(SDL_PushEvent(&close), 1);
  });
  const Kept kept = ReadKept(folder);
  EXPECT_GT(miles, 0.0f);
  EXPECT_FLOAT_EQ(kept.miles, miles);
  EXPECT_EQ(kept.progress.TotalLaunches, 1);
}

/// No file may grow past `bytes` while it lives, the way a full disk refuses writes (the process ignores
/// SIGXFSZ meanwhile).
class FullDisk {
 public:
  explicit FullDisk(rlim_t bytes) {
    previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &previous);
    rlimit limited = previous;
    limited.rlim_cur = bytes;
    EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  }
  ~FullDisk() {
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);
  }

 private:
  rlimit previous{};
  void (*previousHandler)(int) = SIG_DFL;
};

/// Runs `frames` frames, answering each "Progress cannot be saved" dialog; returns how many came up.
int CannotSaveDialogs(PlayedGame& game, int frames) {
  int shown = 0;
  bool open = false;
  for (int i = 0; i < frames; ++i) {
    game.Frames(1);
    const bool now = MessagePopupManager::Instance->IsOpen() &&
                     MessagePopupManager::Instance->TitleLabel->Text() == ProgressCheckpoint::CannotSaveTitle;
    if (now && !open) ++shown;
    open = now;
    // The player reads it and presses OK.
    if (now) MessagePopupManager::Instance->OnYesClick();
  }
  return shown;
}

TEST(ProgressKept, ADiskThatFillsUpIsToldOnceAndNothingIsLostOnceItHasRoom) {
  const fs::path folder = FreshFolder("full-disk");
  {
    PlayedGame first(folder);  // a store with the first launch in it
    first.Frames(2);
  }
  PlayedGame game(folder);
  ASSERT_TRUE(game.EnterCity());
  float miles = 0.0f;
  {
    FullDisk full(4096);
    game.Drive(300);
    ASSERT_TRUE(game.Click(BT::PauseGame));
    ASSERT_TRUE(game.Click(BT::GoMainMenu));  // a checkpoint that cannot land
    miles = game.Miles();
    // Two more checkpoints go by while the disk stays full: the player is told once.
    EXPECT_EQ(CannotSaveDialogs(game, static_cast<int>(2.2f * ProgressCheckpoint::CheckpointSeconds / Dt)),
              1);
    EXPECT_TRUE(ScreenManager::Instance->IsScreenTopmost(ScreenManager::ScreenType::Menu)) << "play goes on";
  }
  game.Frames(static_cast<int>(ProgressCheckpoint::CheckpointSeconds / Dt) + 5);  // the next one lands
  EXPECT_TRUE(PrefsStore::Current().CanSave());
  const Kept kept = ReadKept(folder);
  EXPECT_FLOAT_EQ(kept.miles, miles);
  EXPECT_EQ(kept.progress.TotalLaunches, 2);
}

TEST(ProgressKept, AReadOnlySaveIsPlayedFromToldOnceAndKeptUntilItCanBeWritten) {
  const fs::path folder = FreshFolder("read-only");
  float miles = 0.0f;
  {
    PlayedGame first(folder);
    ASSERT_TRUE(first.EnterCity());
    first.Drive(200);
    ASSERT_TRUE(first.Click(BT::PauseGame));
    ASSERT_TRUE(first.Click(BT::GoMainMenu));
    miles = first.Miles();
  }
  const fs::path file = folder / "prefs.sqlite3";
  const std::string before = ReadBytes(file);
  ASSERT_FALSE(before.empty());
  fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  {
    WithoutRootOverrides asAPlayer;
    LogCapture log;
    PlayedGame game(folder);
    ASSERT_TRUE(game.built);
    // Told on the menu, once, however many checkpoints cannot land.
    EXPECT_EQ(CannotSaveDialogs(game, static_cast<int>(2.2f * ProgressCheckpoint::CheckpointSeconds / Dt)),
              1);
    EXPECT_FLOAT_EQ(game.Miles(), miles) << "what the file holds is played on";
    ASSERT_TRUE(game.EnterCity());
    game.Drive(200);
    ASSERT_TRUE(game.Click(BT::PauseGame));
    ASSERT_TRUE(game.Click(BT::GoMainMenu));
    miles = game.Miles();
    EXPECT_EQ(ReadBytes(file), before) << "the file is left as it is";
    EXPECT_EQ(log.Count("Saving the preferences failed!"), 1) << "said once, not at every save";
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1)
        << "and nothing is moved aside";
    // The player makes the file writable again; the next checkpoint lands.
    fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);
    game.Frames(static_cast<int>(ProgressCheckpoint::CheckpointSeconds / Dt) + 5);
    EXPECT_TRUE(PrefsStore::Current().CanSave());
  }
  const Kept kept = ReadKept(folder);
  EXPECT_FLOAT_EQ(kept.miles, miles);
  EXPECT_EQ(kept.progress.TotalLaunches, 2);
}

// ---- real processes ----------------------------------------------------------------------------

/// What a playing child reports through its pipe.
struct Report {
  int checkpoints;
  double played;  // seconds of play so far
};

/// The child: plays the game from its folder, driving, and reports every half second of play and
/// right after every checkpoint. Never returns.
[[noreturn]] void PlayUntilKilled(const fs::path& folder, int reportFd) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  Log::SetStderrEnabled(false);
  PlayedGame game(folder);
  if (!game.built || !game.EnterCity()) _exit(2);
  game.input.PressKey(KeyCode::W);
  for (int checkpoints = 0;;) {
    game.Frames(1);
    const int now = ProgressCheckpoint::Instance->Checkpoints();
    if (now != checkpoints || game.frames % 25 == 0) {
      checkpoints = now;
      const Report report{checkpoints, game.Played()};
      if (write(reportFd, &report, sizeof report) != sizeof report) _exit(3);
    }
  }
}

/// Reads whole reports until `done` says so or the pipe ends; returns the last one read.
template <class Done>
Report ReadReports(int fd, Report last, Done done) {
  Report report{};
  while (!done(last) && read(fd, &report, sizeof report) == sizeof report) last = report;
  return last;
}

class KilledWhilePlaying : public ::testing::TestWithParam<double> {};

// The kill lands this many seconds of play after the first checkpoint.
TEST_P(KilledWhilePlaying, LosesAtMostTheLastThirtySeconds) {
  const double afterCheckpoint = GetParam();
  const fs::path folder = FreshFolder("kill-" + ParamName(afterCheckpoint));
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(pipeFds[0]);
    PlayUntilKilled(folder, pipeFds[1]);
  }
  close(pipeFds[1]);
  double checkpointAt = -1.0;
  const Report seen = ReadReports(pipeFds[0], Report{0, 0.0}, [&](const Report& r) {
    if (r.checkpoints >= 1 && checkpointAt < 0.0) checkpointAt = r.played;
    return checkpointAt >= 0.0 && r.played >= checkpointAt + afterCheckpoint;
  });
  ASSERT_GE(checkpointAt, 0.0) << "the child stopped before its first checkpoint";
  kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  // What it got to report before it died.
  const Report last = ReadReports(pipeFds[0], seen, [](const Report&) { return false; });
  close(pipeFds[0]);

  LogCapture log;
  const Kept kept = ReadKept(folder);
  EXPECT_EQ(log.Count("prefs:"), 0) << "the store opens as it was left";
  EXPECT_EQ(kept.progress.TotalLaunches, 1);
  EXPECT_GT(kept.miles, 0.0f);
  EXPECT_FLOAT_EQ(kept.progress.MileageVehicle0, kept.vehicleMiles);
  EXPECT_GT(kept.driveTime, 0.0f);
  EXPECT_LE(kept.driveTime, kept.progress.TotalPlayTime);
  // Every checkpoint it reported is kept, and no more than one interval went missing.
  EXPECT_GE(kept.progress.TotalPlayTime, checkpointAt - 0.01);
  EXPECT_GE(kept.progress.TotalPlayTime, last.played - 0.5 - ProgressCheckpoint::CheckpointSeconds);
  EXPECT_LE(kept.progress.TotalPlayTime, last.played + 0.5);
}

INSTANTIATE_TEST_SUITE_P(Moments, KilledWhilePlaying, ::testing::Values(0.5, 15.0, 29.5),
                         [](const auto& info) { return ParamName("After", info.param, "s"); });

/// Runs the real executable with `args`, its output into `out`; returns its pid.
pid_t Spawn(const std::vector<std::string>& args, int out) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out, 1);
  posix_spawn_file_actions_adddup2(&actions, out, 2);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

TEST(ProgressKept, TheExecutableTakesSigtermAsAQuitAndWritesTheLastFrame) {
  const fs::path folder = FreshFolder("sigterm-exe");
  const fs::path output = folder / "output.txt";
  const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(out, 0);
  const pid_t child = Spawn({SV_SIRENVALE_EXE, "--headless", "--autostart", "--frames", "100000000",
                             "--data-dir", (folder / "data").string()},
                            out);
  close(out);
  ASSERT_GT(child, 0);
  // Until the child has entered the city and played for a while.
  auto Output = [&] {
    std::string text;
    if (FILE* f = std::fopen(output.c_str(), "r")) {
      for (int c; (c = std::fgetc(f)) != EOF;) text += static_cast<char>(c);
      std::fclose(f);
    }
    return text;
  };
  for (int i = 0; i < 600 && Output().find("screens: Ingame in front") == std::string::npos; ++i)
    usleep(50000);
  usleep(300000);
  kill(child, SIGTERM);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  const std::string text = Output();
  ASSERT_TRUE(WIFEXITED(status)) << text;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_NE(text.find("app: quitting on signal 15"), std::string::npos) << text;
  double simulated = 0.0;
  const size_t summary = text.find("sirenvale: ");
  ASSERT_NE(summary, std::string::npos) << text;
  ASSERT_EQ(std::sscanf(text.c_str() + summary, "sirenvale: %*d frames, %lf s simulated", &simulated), 1);
  const Kept kept = ReadKept(folder / "data");
  EXPECT_EQ(kept.progress.TotalLaunches, 1);
  // The whole run, to its last frame, not only up to the last checkpoint.
  EXPECT_NEAR(kept.progress.TotalPlayTime, simulated, 0.01);
  EXPECT_GT(kept.driveTime, 0.0f);
  EXPECT_LT(kept.driveTime, simulated);
}

}  // namespace
}  // namespace sv::test
