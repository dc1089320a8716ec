// A run recorded from the whole game replays to the bit from its file, and a replay that strays from
// the recording is caught at the first digest after the change.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "GameRun.h"
#include "autopilot/Recorder.h"
#include "autopilot/Replayer.h"
#include "autopilot/StateDigest.h"
#include "platform/core/Time.h"
#include "platform/input/ReplayInput.h"
#include "platform/input/ScriptedInput.h"
#include "screens/ScreenManager.h"

namespace sv::test {
namespace {

constexpr float Dt = 0.02f;
constexpr int Frames = 500;
constexpr uint64_t Seed = 5;

std::filesystem::path TempFile(const std::string& name) {
  return std::filesystem::temp_directory_path() /
         (name + "-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".rec");
}

// The level is entered the way --autostart enters it, the same in both runs; the rest is input: keys
// held and tapped, a pad stick, a finger on the screen and the wheel.
void Script(ScriptedInput& input, int frame) {
  switch (frame) {
    case 60: input.PressKey(KeyCode::W); break;
    case 120: input.SetPadAxis(PadAxis::LeftX, 0.6f); break;
    case 200: input.SetPadAxis(PadAxis::LeftX, -0.3f), input.TouchDown(1, {640, 360}); break;
    case 210: input.TouchMove(1, {700, 380}); break;
    case 220: input.TouchUp(1, {700, 380}), input.Scroll({0, 1}); break;
    case 300: input.ReleaseKey(KeyCode::W), input.PressKey(KeyCode::S); break;
    case 380: input.SetPadAxis(PadAxis::LeftX, 0.0f), input.TapKey(KeyCode::C); break;
    default: break;
  }
}

void EnterAt(Scene&, int frame) {
  if (frame == 3) GameManager::Instance->SetMap(0), GameManager::Instance->EnterGame();
}

StateDigest Record(const std::filesystem::path& file) {
  ScriptedInput input;
  GameRun run(input, Seed);
  EXPECT_TRUE(run.Built());
  auto recorder = Recorder::Create(file, RecordingHeader{Seed, Dt, 1280, 720, false});
  input.SetListener(recorder.get());
  for (int frame = 1; frame <= Frames; ++frame) {
    Script(input, frame);
    run.GetScene().Frame(Dt);
    EnterAt(run.GetScene(), frame);
    recorder->FrameDone(run.GetScene(), Dt);
  }
  input.SetListener(nullptr);
  EXPECT_TRUE(ScreenManager::Instance->IsIngame());
  return StateDigest::Take(run.GetScene());
}

struct Replayed {
  StateDigest end;
  int compared = 0;
  std::optional<std::string> difference;
};

Replayed Replay(Recording recording) {
  ReplayInput input;
  GameRun run(input, recording.Header.Seed);
  EXPECT_TRUE(run.Built());
  Replayer replayer(std::move(recording), input);
  for (int frame = 1; replayer.HasFrames(); ++frame) {
    run.GetScene().Frame(replayer.StartFrame());
    EnterAt(run.GetScene(), frame);
    replayer.FrameDone(run.GetScene());
  }
  return {StateDigest::Take(run.GetScene()), replayer.DigestsCompared(), replayer.FirstDifference()};
}

class RecordReplay : public ::testing::Test {
 protected:
  void SetUp() override { recorded = Record(file); }
  void TearDown() override { std::filesystem::remove(file); }
  std::filesystem::path file = TempFile("sv-record");
  StateDigest recorded;
};

TEST_F(RecordReplay, TheFileReplaysTheRunToTheBit) {
  std::optional<Recording> recording = Replayer::Load(file);
  ASSERT_TRUE(recording);
  EXPECT_EQ(recording->Frames.size(), size_t{Frames});
  EXPECT_EQ(recording->Digests.size(), 10u) << "one digest a simulated second";
  const Replayed replayed = Replay(*recording);
  EXPECT_EQ(replayed.compared, 10);
  EXPECT_FALSE(replayed.difference) << *replayed.difference;
  EXPECT_EQ(StateDigest::Difference(recorded, replayed.end), "");
  EXPECT_NE(recorded.Values[8], 0u) << "the ambulance was moving at the end";
}

TEST_F(RecordReplay, AStrayReplayIsCaughtAtTheFirstDigestAfterTheChange) {
  std::optional<Recording> recording = Replayer::Load(file);
  ASSERT_TRUE(recording);
  // Drop the throttle's press: from then on the ambulance stands where the recording drove.
  auto& changes = recording->Frames[59].Changes;
  ASSERT_EQ(changes.size(), 1u);
  ASSERT_EQ(changes[0].kind, DeviceChange::Kind::KeyDown);
  changes.clear();
  const Replayed replayed = Replay(*recording);
  ASSERT_TRUE(replayed.difference);
  EXPECT_EQ(replayed.difference->rfind("frame 100: vehicle.", 0), 0u) << *replayed.difference;
}

}  // namespace
}  // namespace sv::test
