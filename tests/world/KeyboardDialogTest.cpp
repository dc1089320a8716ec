// The dialog that greets a keyboard, as a new player meets it: from the menu and while driving.

#include "NewPlayerGame.h"
#include "platform/core/Time.h"

namespace sv::test {
namespace {

class KeyboardDialog : public NewPlayerGame {
 protected:
  static bool HelpIsUp() {
    return DialogOpen() &&
           MessagePopupManager::Instance->TitleLabel.Get()->Text() == InputManager::kKeyboardHelpTitle;
  }
};

TEST_F(KeyboardDialog, FourInstantTapsOfReturnFromTheMenuLandInTheCity) {
  for (int i = 0; i < 4; ++i) sdl.TapKey(KeyCode::Return);
  bool sawHelp = false;
  ASSERT_TRUE(FramesUntil([&] {
    sawHelp = sawHelp || HelpIsUp();
    return InTheCity();
  }));
  EXPECT_TRUE(sawHelp);
  EXPECT_EQ(Game().ActiveMapID(), 0);
  EXPECT_TRUE(Game().IsInVehicleMode());
}

TEST_F(KeyboardDialog, ReturnAndEscapeCloseItWithNothingHighlighted) {
  // Only Return and Escape: the keys a player tries first on a dialog.
  struct Case {
    KeyCode revealing;
    KeyCode closing;
  };
  for (const Case c : {Case{KeyCode::H, KeyCode::Return}, Case{KeyCode::H, KeyCode::Escape}}) {
    SCOPED_TRACE(std::string(KeyName(c.closing)));
    Tap(c.revealing);
    ASSERT_TRUE(HelpIsUp());
    Tap(c.closing);
    EXPECT_FALSE(DialogOpen());
    // Escape is the dialog's back action here, not the menu's: nothing opens beneath it.
    EXPECT_TRUE(Topmost(ScreenType::Menu));
  }
}

TEST_F(KeyboardDialog, WhileDrivingItPausesPlayUntilItCloses) {
  EnterWithTheMouse();
  sdl.KeyDown(KeyCode::W);  // the first key of the run reveals the keyboard
  Frames(2);
  ASSERT_TRUE(HelpIsUp());
  EXPECT_TRUE(Game().IsPaused());
  EXPECT_EQ(Time::TimeScale(), 0.0f);
  sdl.KeyUp(KeyCode::W);
  Tap(KeyCode::Escape);
  EXPECT_FALSE(DialogOpen());
  EXPECT_FALSE(Game().IsPaused());
  EXPECT_EQ(Time::TimeScale(), 1.0f);
  EXPECT_TRUE(Topmost(ScreenType::Ingame)) << "Escape closed the dialog and opened nothing beneath it";
}

TEST_F(KeyboardDialog, TheKeyThatRevealedTheKeyboardStillDoesItsJob) {
  EnterWithTheMouse();
  Tap(KeyCode::Escape);  // the first key: it pauses, and the help comes over the pause
  EXPECT_TRUE(HelpIsUp());
  EXPECT_TRUE(Topmost(ScreenType::Pause));
  Tap(KeyCode::Return);
  EXPECT_FALSE(DialogOpen());
  EXPECT_TRUE(Topmost(ScreenType::Pause));
  EXPECT_TRUE(Game().IsPaused()) << "closing the dialog leaves the player's own pause alone";
}

}  // namespace
}  // namespace sv::test
