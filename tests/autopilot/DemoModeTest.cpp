// The menu's demo in the whole game: a minute without input on the menu and the autopilot takes the
// game into the city on its own device; the player's first key ends it, back on the menu with the
// player's own device and settings, and the demo's play kept out of the player's progress.

#include <gtest/gtest.h>

#include "GameRun.h"
#include "app/DemoMode.h"
#include "missions/MissionController.h"
#include "platform/input/ScriptedInput.h"
#include "screens/ScreenManager.h"

namespace sv::test {
namespace {

constexpr float Dt = 0.02f;

class Demo : public ::testing::Test {
 protected:
  void Play(float seconds) {
    for (float t = 0.0f; t < seconds; t += Dt) {
      demo.BeforeFrame(run.GetScene(), Dt);
      run.GetScene().Frame(Dt);
      demo.AfterFrame(Dt);
    }
  }
  bool OnMenu() const { return ScreenManager::Instance->IsScreenTopmost(ScreenManager::ScreenType::Menu); }

  ScriptedInput player;
  GameRun run{player, 1};
  DemoMode demo{player};
};

TEST_F(Demo, AMinuteLeftAloneOnTheMenuPlaysUntilTheFirstKey) {
  ASSERT_TRUE(run.Built());
  Play(DemoMode::IdleSeconds - 1.0f);
  EXPECT_FALSE(demo.IsPlaying());
  EXPECT_TRUE(OnMenu());
  PrefsStore& playerPrefs = PrefsStore::Current();
  Play(2.0f);
  ASSERT_TRUE(demo.IsPlaying());
  EXPECT_NE(&Input::Current(), &player) << "the autopilot's own device";
  EXPECT_NE(&PrefsStore::Current(), &playerPrefs) << "the demo plays on a copy of the settings";
  Play(20.0f);
  EXPECT_TRUE(ScreenManager::Instance->IsIngame()) << "the autopilot took the game into the city";
  EXPECT_TRUE(MissionController::Instance->InMission());

  player.PressKey(KeyCode::Space);
  Play(0.5f);
  EXPECT_FALSE(demo.IsPlaying());
  EXPECT_TRUE(OnMenu());
  EXPECT_EQ(&Input::Current(), &player);
  EXPECT_EQ(&PrefsStore::Current(), &playerPrefs);
  EXPECT_FALSE(MissionController::Instance->InMission()) << "the demo's job was left with the level";
}

TEST_F(Demo, InputOnTheMenuKeepsTheDemoAway) {
  ASSERT_TRUE(run.Built());
  for (int i = 0; i < 3; ++i) {
    Play(DemoMode::IdleSeconds * 0.5f);
    player.TouchDown(1, {10, 10});
    Play(Dt);
    player.TouchUp(1, {10, 10});
    Play(Dt);
  }
  EXPECT_FALSE(demo.IsPlaying()) << "three half minutes, each ended by a touch";
  Play(DemoMode::IdleSeconds);
  EXPECT_TRUE(demo.IsPlaying());
}

}  // namespace
}  // namespace sv::test
