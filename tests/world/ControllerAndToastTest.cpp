// A pad taking over while the control question is up plays on with it, and the system's short
// messages show over any screen, a paused game included, on real time.

#include "PlayedWorld.h"
#include "game/SystemToastPanel.h"
#include "input/InputManager.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIPanel.h"

namespace sv::test {
namespace {

class ControllerAndToast : public PlayedWorld {
 protected:
  void TakeOverWithPad() {
    input.SetJoystickNames({"Xbox 360 Controller"});
    Frames(1);
    input.PressButton(PadButton::LeftShoulder);  // any press hands the game to the pad
    Frames(1);
    input.ReleaseButton(PadButton::LeftShoulder);
    Frames(1);
    ASSERT_TRUE(InputManager::Instance->IsControllerActive());
  }
  SystemToastPanel& Toasts() const { return *SystemToastPanel::Instance; }
  float ToastAlpha() const { return Toasts().Container->Alpha(); }
};

TEST_F(ControllerAndToast, APadTakingOverTheControlQuestionPlaysOnUnpaused) {
  Build();
  Game().AskControlSelectionFirstLaunch = true;
  Frames(2);
  ASSERT_TRUE(Click(BT::StartGameMap1));
  for (int i = 0; i < 200 && !Topmost(ScreenType::ControlSelect); ++i) Frames(1);
  ASSERT_TRUE(Topmost(ScreenType::ControlSelect));
  ASSERT_TRUE(Game().IsPaused());
  TakeOverWithPad();
  EXPECT_TRUE(Topmost(ScreenType::Ingame));
  EXPECT_FALSE(Game().IsPaused());
  EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
}

TEST_F(ControllerAndToast, TheControlsButtonsMessageShowsOverThePausedGameAndFadesOnRealTime) {
  Build();
  EnterCity();
  TakeOverWithPad();
  ASSERT_TRUE(Click(BT::PauseGame));
  ASSERT_TRUE(Game().IsPaused());
  ASSERT_TRUE(Click(BT::ChangeControls));
  EXPECT_EQ(Toasts().Text(), "You can only change controls while playing in touch mode!");
  EXPECT_EQ(Toasts().Label->Text(), Toasts().Text());
  Frames(50);  // a second, with the game's clock stopped
  EXPECT_TRUE(Topmost(ScreenType::Pause));
  EXPECT_FLOAT_EQ(ToastAlpha(), 1.0f);
  Frames(200);
  EXPECT_FALSE(Toasts().IsShowing());
  EXPECT_FLOAT_EQ(ToastAlpha(), 0.0f);
}

TEST_F(ControllerAndToast, APadAnnouncedOnTheMenuIsSeenThere) {
  Build();
  Frames(2);
  TakeOverWithPad();
  ASSERT_TRUE(Topmost(ScreenType::Menu));
  EXPECT_EQ(Toasts().Text(), "Now using xbox 360 controller for game input!");
  EXPECT_FLOAT_EQ(ToastAlpha(), 1.0f);
}

}  // namespace
}  // namespace sv::test
