/*
 * Feeds a simulated input device and checks how the game manager answers Escape, pad buttons,
 * touch axes and tilt. A test brings the scene to the HUD or leaves it on the menu, changes the
 * device state, then runs frames so that the input layer and the manager can react. Results are
 * read back from the screen manager, the camera, the active vehicle and the input manager. Order
 * matters: the pad has to become active before its buttons count as shortcuts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ControlsTestScene.h"
#include "input/AccelerometerManager.h"
#include "input/TouchJoystick.h"
#include "platform/ui/UISprite.h"

namespace sv::test {
namespace {

// The game manager's side of the input: the back key, the controller shortcuts, and the touch axes it
// lets go of.
class GameManagerInputTest : public ::testing::Test {
 protected:
  // Reaches the HUD without the loading sequence: driving mode is set by hand and the HUD replaces
  // the menu.
  void InGame() {
    game.Start();
    gm().SetVehicleMode(true);
    game.screenManager->SetScreen(ScreenType::Ingame, true);
  }
  /// An Xbox pad that is connected and playing.
  void PadActive() {
    // Connecting alone does not make the pad active; a button press does, so one is sent and let
    // go again. The ASSERT ends only this helper on failure, not the test that called it.
    game.Connect({"Xbox 360 Controller"});
    game.device.PressButton(PadButton::DpadUp);
    game.Frame();
    game.device.ReleaseButton(PadButton::DpadUp);
    game.Frame();
    ASSERT_TRUE(game.input->IsControllerActive());
  }
  // One frame with the button down and one with it up, so that a second press of the same button
  // counts as new. Pressing Y twice this way gets out of the vehicle and back in.
  void PressPad(PadButton button) {
    game.device.PressButton(button);
    game.Frame();
    game.device.ReleaseButton(button);
    game.Frame();
  }
  void TapKey(KeyCode key) {
    game.device.PressKey(key);
    game.Frame();
    game.device.ReleaseKey(key);
    game.Frame();
  }
  GameManager& gm() const { return *GameManager::Instance; }
  bool Topmost(ScreenType type) const { return game.screenManager->IsScreenTopmost(type); }
  SirenTypes Siren() const { return game.ActiveVehicle().ActiveSirenType; }

  ControlsTestScene game;
};

TEST_F(GameManagerInputTest, TheBackKeyPausesInGameThenOpensTheBackScreenOverThePause) {
  InGame();
  TapKey(KeyCode::Escape);
  EXPECT_TRUE(Topmost(ScreenType::Pause));
  EXPECT_TRUE(gm().IsPaused());
  EXPECT_FALSE(gm().IsBackscreenOpen());
  TapKey(KeyCode::Escape);
  EXPECT_TRUE(gm().IsBackscreenOpen());
  EXPECT_TRUE(Topmost(ScreenType::Backscreen));
  TapKey(KeyCode::Escape);
  EXPECT_FALSE(gm().IsBackscreenOpen());
  EXPECT_TRUE(gm().IsPaused());  // paused before it opened
  EXPECT_TRUE(Topmost(ScreenType::Pause));
}

TEST_F(GameManagerInputTest, TheBackKeyOnTheMenuTogglesTheBackScreen) {
  game.Start();
  TapKey(KeyCode::Escape);
  EXPECT_TRUE(gm().IsBackscreenOpen());
  TapKey(KeyCode::Escape);
  EXPECT_FALSE(gm().IsBackscreenOpen());
  EXPECT_FALSE(gm().IsPaused());
}

TEST_F(GameManagerInputTest, WhileTheBackButtonIsBusyThePressIsLeftForItsOwner) {
  InGame();
  gm().IsBackButtonBusy = true;
  // Pressed without TapKey, whose release and second frame would end the press before the last
  // check reads it.
  game.device.PressKey(KeyCode::Escape);
  game.Frame();
  EXPECT_FALSE(gm().IsPaused());
  EXPECT_TRUE(Topmost(ScreenType::Ingame));
  // The game manager did not ask for the key, so the press is still there for the next reader.
  EXPECT_TRUE(game.input->GetBackscreenKey());
}

TEST_F(GameManagerInputTest, PadShortcutsActOnlyWithThePadActiveAndTheHudInFront) {
  InGame();
  game.Connect({"Xbox 360 Controller"});
  ASSERT_FALSE(game.input->IsControllerActive());
  // Touching the screen keeps the pad from taking over, so the press is not a shortcut.
  game.device.TouchDown(1, Vector2(10.0f, 10.0f));
  PressPad(PadButton::X);
  EXPECT_EQ(game.camera->CameraAngle, 0);
  // The finger has to be off the screen before PadActive, which asserts that the pad takes over.
  game.device.TouchUp(1, Vector2(10.0f, 10.0f));
  game.Frame();
  game.Frame();

  PadActive();
  PressPad(PadButton::X);
  EXPECT_EQ(game.camera->CameraAngle, 1);
  PressPad(PadButton::B);
  EXPECT_EQ(Siren(), SirenTypes::Stinger);
  PressPad(PadButton::Y);
  EXPECT_FALSE(gm().IsInVehicleMode());
  PressPad(PadButton::B);  // the siren only while driving
  EXPECT_EQ(Siren(), SirenTypes::Stinger);
  PressPad(PadButton::Y);
  EXPECT_TRUE(gm().IsInVehicleMode());

  // With the pause screen in front, X would otherwise move the camera on from angle 1 and Y would
  // put the player on foot.
  game.screenManager->SetScreen(ScreenType::Pause, true);
  PressPad(PadButton::X);
  PressPad(PadButton::Y);
  EXPECT_EQ(game.camera->CameraAngle, 1);
  EXPECT_TRUE(gm().IsInVehicleMode());
}

TEST_F(GameManagerInputTest, ThePadSirenOnAVehicleWithoutOneSaysSo) {
  InGame();
  game.vehicles->OnVehicleChanged(1, false);  // the pickup has no siren
  PadActive();
  PressPad(PadButton::B);
  EXPECT_EQ(Siren(), SirenTypes::None);
  EXPECT_TRUE(game.popups->IsOpen());
  EXPECT_EQ(game.title->Text(), "Vehicle does not have a siren attached!");
}

/// A joystick on the HUD, to see it re-centred.
TouchJoystick* AddJoystick(ControlsTestScene& game) {
  // The object is inactive while the joystick is added and wired, so JoystickObject is already set
  // when activation brings the component to life.
  GameObject* pad = game.Child("Joystick", game.rootObject);
  GameObject* knob = game.Child("Knob", pad);
  knob->AddComponent<UISprite>();
  pad->SetActive(false);
  auto* joystick = pad->AddComponent<TouchJoystick>();
  joystick->JoystickObject = knob;
  pad->SetActive(true);
  return joystick;
}

// Puts the stick and two axes away from zero, so that the release checked afterwards has something
// to undo.
void HoldTouchAxes(InputManager& input, TouchJoystick& joystick) {
  joystick.DragBy(Vector2(20.0f, 30.0f));
  input.SetAxis("Lean_TouchInput", 1.0f);
  input.SetAxis("Acceleration", 0.5f);
}

void ExpectTouchAxesReleased(const InputManager& input, const TouchJoystick& joystick) {
  for (const char* axis : {"Vertical_TouchInput", "Lean_TouchInput", "Horizontal_TouchInput", "Acceleration"})
    EXPECT_EQ(input.GetExtraAxisVal(axis), 0.0f) << axis;
  EXPECT_EQ(joystick.PercentMovement(), Vector2());
  EXPECT_EQ(joystick.CurPos(), Vector2());
}

TEST_F(GameManagerInputTest, FocusChangesAndLeavingTheLevelLetGoOfTheTouchControls) {
  InGame();
  TouchJoystick* joystick = AddJoystick(game);
  // Losing and regaining the focus both release the controls. They are held again on each pass
  // because the pass before has zeroed them.
  for (bool focus : {false, true}) {
    HoldTouchAxes(*game.input, *joystick);
    game.scene.SendApplicationFocus(focus);
    ExpectTouchAxesReleased(*game.input, *joystick);
  }
  HoldTouchAxes(*game.input, *joystick);
  gm().CleanupLevel();
  ExpectTouchAxesReleased(*game.input, *joystick);
}

TEST_F(GameManagerInputTest, SwitchingModeBlocksTheNextAccelerationAndZeroesTheTouchAxes) {
  InGame();
  game.input->SetAxis("Vertical_TouchInput", 0.8f);
  game.input->SetAxis("Horizontal_TouchInput", -0.5f);
  game.input->SetAxis("Lean_TouchInput", 1.0f);
  // The switch zeroes the vertical and horizontal axes but leaves the lean at 1. It also blocks
  // one reading: with 0.8 set again, the first GetAcceleration returns 0 and uses the block up,
  // and the second returns 0.8.
  gm().SetVehicleMode(false);
  EXPECT_EQ(game.input->GetExtraAxisVal("Vertical_TouchInput"), 0.0f);
  EXPECT_EQ(game.input->GetExtraAxisVal("Horizontal_TouchInput"), 0.0f);
  EXPECT_EQ(game.input->GetExtraAxisVal("Lean_TouchInput"), 1.0f);
  game.input->SetAxis("Vertical_TouchInput", 0.8f);
  EXPECT_EQ(game.input->GetAcceleration(InputManager::MovementType::Both), 0.0f);
  EXPECT_FLOAT_EQ(game.input->GetAcceleration(InputManager::MovementType::Both), 0.8f);
}

TEST_F(GameManagerInputTest, LevelEntryTakesTheTiltHeldThenAsNeutral) {
  auto* tilt = game.managers->AddComponent<AccelerometerManager>();
  game.Start();
  // A tilted reading of length 1 (0.36 + 0.64). Taken as neutral on entry, the same reading then
  // comes back as (0, 0, -1).
  game.device.SetAcceleration(Vector3(0.0f, -0.6f, -0.8f));
  gm().EnterGame();
  for (int i = 0; i < 80; ++i) game.Frame();
  ASSERT_TRUE(Topmost(ScreenType::Ingame));
  const Vector3 reading = tilt->GetAngle(true);
  EXPECT_NEAR(reading.y, 0.0f, 1e-4f);
  EXPECT_NEAR(reading.z, -1.0f, 1e-4f);
}

}  // namespace
}  // namespace sv::test
