// The screens a new player meets around the game: the leave dialog, the highlight a keyboard or pad
// walks, and the choice of control method.

#include <cmath>

#include "NewPlayerGame.h"
#include "game/ScreenOptionHighlightHandler.h"
#include "persistence/SaveDataManager.h"
#include "platform/core/Log.h"
#include "platform/ui/UISprite.h"
#include "state/GameState.h"

namespace sv::test {
namespace {

class Screens : public NewPlayerGame {
 protected:
  // Later key taps in a test go to whatever is on top, so the dialog has to be gone first. A
  // failed ASSERT here only returns from this helper; the calling test carries on.
  void TakeTheKeyboard() {
    Tap(KeyCode::H);
    Tap(KeyCode::Return);
    ASSERT_FALSE(DialogOpen());
  }
  // Edges that touch count as inside. Both names must resolve, because the widgets are
  // dereferenced without a check.
  bool Inside(const std::string& outer, const std::string& inner) const {
    const Rect o = Widget(outer)->ScreenRect();
    const Rect i = Widget(inner)->ScreenRect();
    return i.x >= o.x && i.y >= o.y && i.x + i.width <= o.x + o.width && i.y + i.height <= o.y + o.height;
  }
};

// Goes through the dialog twice, since only the second pass confirms. The check in between shows
// that opening and cancelling it leaves no quit request behind.
TEST_F(Screens, TheMenuHasAQuitThatAsksFirst) {
  Click("Menu/QuitButton");
  ASSERT_TRUE(Topmost(ScreenType::Backscreen));
  EXPECT_EQ(Text("Backscreen/ResumeButton/Caption"), "Cancel") << "there is nothing to resume on the menu";
  Click("Backscreen/ResumeButton");
  EXPECT_TRUE(Topmost(ScreenType::Menu));
  EXPECT_FALSE(Game().QuitRequested());
  Click("Menu/QuitButton");
  Click("Backscreen/QuitButton");
  EXPECT_TRUE(Game().QuitRequested());
}

TEST_F(Screens, KeysTappedFasterThanAFrameOnTheLeaveScreenQuit) {
  TakeTheKeyboard();
  Tap(KeyCode::Escape);
  ASSERT_TRUE(Topmost(ScreenType::Backscreen));
  // Both presses of the same key must count. Merged into one, they would leave the highlight on
  // Rate, and Return would not request a quit.
  sdl.TapKey(KeyCode::RightArrow);  // past Rate to Quit, and choose it, all before the next frame
  sdl.TapKey(KeyCode::RightArrow);
  Tap(KeyCode::Return, 10);
  EXPECT_TRUE(Game().QuitRequested());
}

TEST_F(Screens, TheLeaveDialogStandsOnAPanelAndResumesALevel) {
  EnterWithTheMouse();
  TakeTheKeyboard();
  // In a level the first Escape opens the pause screen and the second the leave dialog; on the
  // menu a single one is enough.
  Tap(KeyCode::Escape);
  Tap(KeyCode::Escape);
  ASSERT_TRUE(Topmost(ScreenType::Backscreen));
  EXPECT_EQ(Text("Backscreen/ResumeButton/Caption"), "Resume");
  for (const char* part : {"Question", "ResumeButton", "RateButton", "QuitButton"})
    EXPECT_TRUE(Inside("Backscreen/Frame", std::string("Backscreen/") + part)) << part;
  EXPECT_GT(Widget("Backscreen/Frame")->FinalAlpha(), 0.9f);
}

/// Relative luminance of a colour (sRGB), for contrast ratios.
float Luminance(Color c) {
  // Undoes the sRGB curve, which is a straight line near black and a power above it. A grey of 0.5
  // becomes (0.555 / 1.055)^2.4, about 0.21.
  auto lin = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
  return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
}
// Gives the same ratio in either argument order, from 1 for equal luminance to 1.05 / 0.05 = 21
// for white on black. Alpha plays no part in it.
float Contrast(Color a, Color b) {
  const float la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

TEST_F(Screens, AHighlightedButtonKeepsItsOwnColourAndAReadableCaption) {
  EnterWithTheMouse();
  TakeTheKeyboard();
  Tap(KeyCode::Escape);
  ASSERT_TRUE(Topmost(ScreenType::Pause));
  auto* handler = Find("Pause")->GetComponent<ScreenOptionHighlightHandler>();
  ASSERT_EQ(handler->SelectedID(), 0);
  const auto look = [&](const std::string& button) {
    const auto* sprite = Find("Pause/" + button)->GetComponent<UISprite>();
    const auto* caption = Find("Pause/" + button + "/Caption")->GetComponent<UILabel>();
    return std::pair{sprite->FinalColor(), caption->FinalColor()};
  };
  // Resume is sampled while it is selected and again after the highlight has moved to Controls, so
  // the lit and unlit colours come from the same button.
  const auto [resumeLit, resumeText] = look("ResumeButton");
  Tap(KeyCode::DownArrow);
  Tap(KeyCode::DownArrow);  // past the slider to the controls button
  const auto [controlsLit, controlsText] = look("ControlsButton");
  const auto [resumeDim, unusedText] = look("ResumeButton");
  EXPECT_NE(resumeLit, controlsLit) << "every highlighted button looked alike";
  // Its own colour, brighter: the green stays green.
  EXPECT_GT(resumeLit.g, resumeLit.r);
  EXPECT_GE(resumeLit.g, resumeDim.g);
  EXPECT_EQ(resumeLit.a, 1.0f);
  for (const auto& [fill, text] : {std::pair{resumeLit, resumeText}, std::pair{controlsLit, controlsText}}) {
    // Contrast ignores alpha, so a faded caption could still pass the ratio below; full opacity is
    // therefore checked separately.
    EXPECT_EQ(text.a, 1.0f) << "the caption must not dim";
    EXPECT_GE(Contrast(fill, text), 2.5f);
  }
  EXPECT_TRUE(Showing("Pause/ControlsButton/HighlightFrame"));
  EXPECT_FALSE(Showing("Pause/ResumeButton/HighlightFrame"));
}

TEST_F(Screens, TiltIsOfferedOnlyWhereTheMachineCanTilt) {
  // The hidden tilt button is expected only where no sensor exists, so a machine with one skips
  // the test.
  if (sdl.Device().HasAccelerometer()) GTEST_SKIP() << "this machine has a tilt sensor";
  EnterWithTheMouse();
  Click("Ingame/SafeArea/PauseButton");
  Click("Pause/ControlsButton");
  ASSERT_TRUE(Topmost(ScreenType::ControlSelectAdvanced));
  EXPECT_TRUE(Showing("ControlSelectAdvanced/JoystickButton"));
  EXPECT_FALSE(Showing("ControlSelectAdvanced/TiltButton"));
}

class StoredTilt : public Screens {
 protected:
  // A player who chose tilt on a phone brings the same settings to this desktop.
  void PrepareStore() override {
    // This scene ends with the function, so the game built later sees only what reached the store.
    // The first frame runs before the manager's Instance is used.
    Scene before;
    before.CreateGameObject("Save")->AddComponent<SaveDataManager>();
    before.Frame(kFrame);
    SaveDataManager::Instance->SetControlMethod(ControlMethods::Tilt);
    before.Frame(kFrame);
  }
  LogCapture log;
};

// The fallback applies to the running game's state, while the saved setting stays Tilt. The exact
// count of one also fails if the warning is repeated.
TEST_F(StoredTilt, AStoredTiltTheMachineLacksFallsBackToTheJoystickWithOneLine) {
  if (sdl.Device().HasAccelerometer()) GTEST_SKIP() << "this machine has a tilt sensor";
  ASSERT_EQ(SaveDataManager::Instance->PlayerSettings.ControlMethod, ControlMethods::Tilt);
  EnterWithTheMouse();
  EXPECT_EQ(GameState::For(*scene).SelectedControlMethod, ControlMethods::Joystick);
  EXPECT_TRUE(Showing("Ingame/SafeArea/DrivingControls/ButtonControls/PedalsRight/Joystick"));
  EXPECT_FALSE(Showing("Ingame/SafeArea/DrivingControls/TiltControls"));
  EXPECT_EQ(log.Count("no tilt sensor"), 1);
  EXPECT_EQ(SaveDataManager::Instance->PlayerSettings.ControlMethod, ControlMethods::Tilt)
      << "the stored choice is kept for a machine that can tilt";
}

}  // namespace
}  // namespace sv::test
