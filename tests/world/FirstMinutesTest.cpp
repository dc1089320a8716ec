// The first minutes of a new player, with one device only each time: the keyboard, the mouse, a pad.
// Into the city, a drive, a roll-over and the way back onto the wheels, every screen opened and left,
// and out of the game, each without a trick.

#include "NewPlayerGame.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"
#include "vehicles/VehicleHandler.h"
#include "vehicles/VehicleManager.h"

namespace sv::test {
namespace {

class FirstMinutes : public NewPlayerGame {
 protected:
  static VehicleData& Active() { return VehicleManager::Instance->GetActiveVehicle(); }
  static float Speed() { return Active().CarScript->SelfVehicleController->ForwardSpeed(); }
  static bool Upright() { return Active().Container->GetTransform().Up().y > 0.9f; }
  void WaitForTheCity() {
    ASSERT_TRUE(FramesUntil([this] { return InTheCity(); })) << "not back in the city";
  }
  /// Too fast round a bend in the hills: the vehicle ends up on its roof.
  void RollOver() {
    Transform& t = Active().Container->GetTransform();
    t.SetPosition(t.Position() + Vector3(0.0f, 1.5f, 0.0f));
    t.SetRotation(Quaternion::AngleAxis(180.0f, t.Forward()) * t.Rotation());
    Active().SelfRigidbody->SetVelocity(Vector3::zero());
    Frames(120);
    ASSERT_LT(t.Up().y, 0.0f) << "the vehicle did not roll over";
  }
  /// The vehicle choice while a job runs: a dialog says to finish the job, over the city.
  void ExpectTheJobFirst(const char* after) {
    EXPECT_TRUE(DialogOpen()) << "after " << after << " no dialog";
    ExpectTopmost(ScreenType::Ingame, after);
  }
  void ExpectTopmost(ScreenType type, const char* after) {
    EXPECT_TRUE(Topmost(type)) << "after " << after << " the front screen is "
                               << ScreenManager::ScreenTypeName(ScreenManager::Instance->GetTopmostScreen());
  }
};

TEST_F(FirstMinutes, KeyboardOnly) {
  Tap(KeyCode::Return);  // the first key: the help comes, and the menu starts the first map
  Tap(KeyCode::Return);  // the help is read and closed
  WaitForTheCity();
  sdl.KeyDown(KeyCode::W);
  Frames(150);
  sdl.KeyDown(KeyCode::D);
  Frames(30);
  sdl.KeyUp(KeyCode::D);
  sdl.KeyUp(KeyCode::W);
  EXPECT_GT(Speed(), 5.0f);
  RollOver();
  Tap(KeyCode::R);
  WaitForTheCity();
  Frames(30);
  EXPECT_TRUE(Upright());

  Tap(KeyCode::Escape);
  ExpectTopmost(ScreenType::Pause, "Escape in play");
  Tap(KeyCode::Escape);
  ExpectTopmost(ScreenType::Backscreen, "Escape over the pause");
  Tap(KeyCode::Return);  // its first entry: stay
  ExpectTopmost(ScreenType::Pause, "Resume on the leave screen");
  Tap(KeyCode::DownArrow);
  Tap(KeyCode::DownArrow);
  Tap(KeyCode::Return);  // Controls: a keyboard gets its help again
  EXPECT_TRUE(DialogOpen());
  Tap(KeyCode::Return);
  EXPECT_FALSE(DialogOpen());
  Tap(KeyCode::UpArrow);
  Tap(KeyCode::UpArrow);
  Tap(KeyCode::Return);  // Resume
  WaitForTheCity();
  Tap(KeyCode::Tab);  // the first job runs from the start: the vehicles wait until it is done
  ExpectTheJobFirst("Tab");
  Tap(KeyCode::Return);
  WaitForTheCity();
  Tap(KeyCode::Escape);
  Tap(KeyCode::UpArrow);  // the last entry of the pause: the main menu
  Tap(KeyCode::Return);
  ExpectTopmost(ScreenType::Menu, "Main menu");
  Tap(KeyCode::DownArrow);
  Tap(KeyCode::DownArrow);
  Tap(KeyCode::Return);  // About
  EXPECT_TRUE(DialogOpen());
  Tap(KeyCode::Escape);
  EXPECT_FALSE(DialogOpen());
  ExpectTopmost(ScreenType::Menu, "closing About");
  Tap(KeyCode::Escape);
  ExpectTopmost(ScreenType::Backscreen, "Escape on the menu");
  Tap(KeyCode::RightArrow);
  Tap(KeyCode::RightArrow);
  Tap(KeyCode::Return);
  EXPECT_TRUE(Game().QuitRequested());
}

TEST_F(FirstMinutes, MouseOnly) {
  Click("Menu/PlayButton");
  WaitForTheCity();
  const Vector2 stick =
      Widget("Ingame/SafeArea/DrivingControls/ButtonControls/PedalsRight/Joystick")->ScreenRect().Center();
  sdl.MouseMove(stick);
  sdl.MouseDown(stick);
  for (int i = 1; i <= 10; ++i) {
    sdl.MouseMove(stick + Vector2(2.0f * i, 9.0f * i));
    Frames(1);
  }
  Frames(150);
  sdl.MouseUp(stick + Vector2(20.0f, 90.0f));
  EXPECT_GT(Speed(), 5.0f);
  RollOver();
  Click("Ingame/SafeArea/RespawnButton");
  WaitForTheCity();
  Frames(30);
  EXPECT_TRUE(Upright());

  Click("Ingame/SafeArea/PauseButton");
  ExpectTopmost(ScreenType::Pause, "the pause button");
  Click("Pause/ControlsButton");
  ExpectTopmost(ScreenType::ControlSelectAdvanced, "Controls");
  Click("ControlSelectAdvanced/JoystickButton");
  WaitForTheCity();
  Click("Ingame/SafeArea/BikeSelectButton");
  ExpectTheJobFirst("the vehicle button");
  Click("Dialog/OkButton");
  WaitForTheCity();
  Click("Ingame/SafeArea/HandedModeButton");
  EXPECT_FALSE(Game().IsRightHandedMode());
  Click("Ingame/SafeArea/HandedModeButton");
  Click("Ingame/SafeArea/PauseButton");
  Click("Pause/MainMenuButton");
  ExpectTopmost(ScreenType::Menu, "Main menu");
  Click("Menu/AboutButton");
  EXPECT_TRUE(DialogOpen());
  Click("Dialog/OkButton");
  EXPECT_FALSE(DialogOpen());
  Click("Menu/QuitButton");
  ExpectTopmost(ScreenType::Backscreen, "Quit on the menu");
  Click("Backscreen/QuitButton");
  EXPECT_TRUE(Game().QuitRequested());
}

TEST_F(FirstMinutes, PadOnly) {
  sdl.AttachPad();
  Frames(2);
  TapPad(PadButton::A);  // the pad takes over and starts the first map
  WaitForTheCity();
  sdl.SetPadAxis(PadAxis::TriggerRight, 1.0f);
  Frames(150);
  sdl.SetPadAxis(PadAxis::LeftX, 0.6f);
  Frames(30);
  sdl.SetPadAxis(PadAxis::LeftX, 0.0f);
  sdl.SetPadAxis(PadAxis::TriggerRight, 0.0f);
  EXPECT_GT(Speed(), 5.0f);
  RollOver();
  TapPad(PadButton::RightStick);
  WaitForTheCity();
  Frames(30);
  EXPECT_TRUE(Upright());

  TapPad(PadButton::Back);
  ExpectTopmost(ScreenType::Pause, "Back in play");
  TapPad(PadButton::Back);
  ExpectTopmost(ScreenType::Backscreen, "Back over the pause");
  TapPad(PadButton::B);  // B does nothing here; A on the first entry stays
  TapPad(PadButton::A);
  ExpectTopmost(ScreenType::Pause, "Resume on the leave screen");
  TapPad(PadButton::A);
  WaitForTheCity();
  TapPad(PadButton::Start);
  ExpectTheJobFirst("Start");
  TapPad(PadButton::A);
  WaitForTheCity();
  TapPad(PadButton::Back);
  TapPad(PadButton::DpadUp);
  TapPad(PadButton::A);
  ExpectTopmost(ScreenType::Menu, "Main menu");
  TapPad(PadButton::DpadUp);  // before Play comes Quit
  TapPad(PadButton::A);
  ExpectTopmost(ScreenType::Backscreen, "Quit on the menu");
  TapPad(PadButton::DpadRight);
  TapPad(PadButton::DpadRight);
  TapPad(PadButton::A);
  EXPECT_TRUE(Game().QuitRequested());
}

}  // namespace
}  // namespace sv::test
