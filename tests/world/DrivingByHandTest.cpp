// Driving with one mouse, and the driving camera in the player's hands: drag on the view, the scroll
// wheel, a double click, and a pad's right stick.

#include "NewPlayerGame.h"
#include "platform/vehicle/VehicleController.h"
#include "player/CameraManager.h"
#include "vehicles/VehicleHandler.h"
#include "vehicles/VehicleManager.h"

namespace sv::test {
namespace {

// Plays the running game through simulated mouse, keyboard and pad events, then reads what
// arrived: the active vehicle's controller inputs and the manual offsets held by the camera
// manager. Each test enters the map with EnterWithTheMouse before anything else. Frames run
// between a press, its moves and the checks, so that the game has taken each event in before the
// result is read.
class DrivingByHand : public NewPlayerGame {
 protected:
  static CameraManager& Camera() { return *CameraManager::Instance; }
  static VehicleController& Controller() {
    // Looked up anew on each call, so it is the controller of whichever vehicle is active at that
    // moment.
    return *VehicleManager::Instance->GetActiveVehicle().CarScript->SelfVehicleController.Get();
  }
  /// A point of the view with no control on it: high in the middle.
  Vector2 OpenView() const { return {width * 0.5f, height * 0.8f}; }
};

TEST_F(DrivingByHand, OneMouseHoldsThePedalAndSteersWithTheJoystick) {
  EnterWithTheMouse();
  const Vector2 stick =
      Widget("Ingame/SafeArea/DrivingControls/ButtonControls/PedalsRight/Joystick")->ScreenRect().Center();
  sdl.MouseMove(stick);
  sdl.MouseDown(stick);
  Frames(2);
  for (int i = 1; i <= 10; ++i) {  // up and to the right, as a hand drags
    // The tenth step ends at (60, 90) from the centre, the point where the button is released
    // later.
    sdl.MouseMove(stick + Vector2(6.0f * i, 9.0f * i));
    Frames(1);
  }
  // The button stays down and the mouse still, so the vehicle gathers speed on the held joystick
  // alone.
  Frames(120);
  EXPECT_GT(Controller().Inputs().Throttle, 0.3f);
  EXPECT_GT(Controller().Inputs().Steering, 0.3f);
  EXPECT_GT(Controller().ForwardSpeed(), 3.0f);
  sdl.MouseUp(stick + Vector2(60.0f, 90.0f));
  Frames(2);
  EXPECT_EQ(Controller().Inputs().Throttle, 0.0f);
}

TEST_F(DrivingByHand, TheRightButtonBrakesWhileTheJoystickSteers) {
  EnterWithTheMouse();
  sdl.KeyDown(KeyCode::W);
  Frames(2);
  Tap(KeyCode::Return);  // the keyboard's help, closed
  Frames(120);
  sdl.KeyUp(KeyCode::W);
  ASSERT_GT(Controller().ForwardSpeed(), 3.0f);
  ClickAt(OpenView());  // back to the mouse
  sdl.MouseDown(OpenView(), SdlInputHarness::MouseButton::Right);
  Frames(3);
  EXPECT_GT(Controller().Inputs().Brake, 0.9f);
  sdl.MouseUp(OpenView(), SdlInputHarness::MouseButton::Right);
  Frames(2);
  EXPECT_LT(Controller().Inputs().Brake, 0.5f);
}

TEST_F(DrivingByHand, DraggingTheViewOrbitsAndRaisesTheChaseCamera) {
  EnterWithTheMouse();
  sdl.MouseMove(OpenView());
  sdl.MouseDown(OpenView());
  Frames(2);
  for (int i = 1; i <= 10; ++i) {
    // Each step goes 15 right and 6 down, ending at (150, -60).
    sdl.MouseMove(OpenView() + Vector2(15.0f * i, -6.0f * i));
    Frames(1);
  }
  sdl.MouseUp(OpenView() + Vector2(150.0f, -60.0f));
  Frames(2);
  EXPECT_GT(Camera().ManualAngleChange, 0.0f) << "dragging right orbits the camera";
  EXPECT_GT(Camera().ManualControlTimer, 0.0f);
  // The drag right must give a positive angle, but for the height either sign will do.
  EXPECT_NE(Camera().ManualHeightChange, 0.0f);
  EXPECT_FALSE(Game().IsPaused());
}

TEST_F(DrivingByHand, TheWheelZoomsAndADoubleClickPutsTheCameraBack) {
  EnterWithTheMouse();
  sdl.MouseMove(OpenView());
  for (int i = 0; i < 5; ++i) {
    sdl.Wheel(2.0f);
    Frames(1);
  }
  EXPECT_GT(Camera().ManualZoomChange, 0.0f);
  ClickAt(OpenView(), 1);
  ClickAt(OpenView(), 4);
  // Only the zoom was moved above, so it is what shows the reset; the angle must simply be zero.
  EXPECT_EQ(Camera().ManualZoomChange, 0.0f);
  EXPECT_EQ(Camera().ManualAngleChange, 0.0f);
}

TEST_F(DrivingByHand, APadsRightStickOrbitsTheCameraEveryFrame) {
  EnterWithTheMouse();
  sdl.AttachPad();
  Frames(2);
  sdl.SetPadAxis(PadAxis::RightX, 1.0f);
  Frames(10);
  EXPECT_GT(Camera().ManualAngleChange, 0.0f);
  // The first axis is centred before the second is pushed, so the height change comes from RightY
  // alone.
  sdl.SetPadAxis(PadAxis::RightX, 0.0f);
  sdl.SetPadAxis(PadAxis::RightY, 1.0f);
  Frames(10);
  EXPECT_NE(Camera().ManualHeightChange, 0.0f) << "the stick's other axis raises or lowers it, as it looks on foot";
}

TEST_F(DrivingByHand, OnFootTheViewIsNotTheDrivingCamera) {
  EnterWithTheMouse();
  Game().SetVehicleMode(false);
  Frames(2);
  sdl.MouseMove(OpenView());
  sdl.MouseDown(OpenView());
  Frames(2);
  // The same 150 to the right that orbits the camera in the drag test must leave the angle at
  // exactly zero here.
  sdl.MouseMove(OpenView() + Vector2(150.0f, 0.0f));
  Frames(2);
  sdl.MouseUp(OpenView() + Vector2(150.0f, 0.0f));
  sdl.Wheel(3.0f);
  Frames(2);
  EXPECT_EQ(Camera().ManualAngleChange, 0.0f);
  EXPECT_EQ(Camera().ManualZoomChange, 0.0f);
}

}  // namespace
}  // namespace sv::test
