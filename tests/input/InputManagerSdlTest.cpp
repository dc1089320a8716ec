// The input manager on the real SDL device with a pad made by SDL's virtual joystick driver, which SDL
// reads through its game-controller mapping exactly as a plugged-in pad.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "InputManagerFixture.h"
#include "platform/input/SdlInput.h"
#include "platform/input/VirtualPad.h"

namespace sv {
namespace {

using test::VirtualPad;

class InputManagerSdl : public ::testing::Test {
 protected:
  InputManagerSdl() {
    Input::SetCurrent(&device);
    scene.AddSystem<testing::InputPoll>();
    manager = scene.CreateGameObject("InputManager")->AddComponent<InputManager>();
    manager->ButtonMap = testing::ShippedButtonMap();
    game.Attach(scene, *manager);
  }
  ~InputManagerSdl() override { Input::SetCurrent(nullptr); }
  void SetUp() override { ASSERT_TRUE(device.IsReady()); }
  void Frame(int count = 1) {
    for (int i = 0; i < count; ++i) scene.Frame(testing::kFrame);
  }

  SdlInput device;
  testing::GameSide game;
  Scene scene;
  InputManager* manager = nullptr;
};

TEST_F(InputManagerSdl, XboxPadIsDetectedUsedAndLost) {
  VirtualPad pad("Test Pad", 0x045e, 0x028e);
  Frame();
  ASSERT_TRUE(manager->IsControllerAvailable());
  EXPECT_EQ(manager->MainController().RefName, "test pad (xbox)");
  EXPECT_EQ(manager->ActiveColumn(), ButtonMapColumn::Xbox);
  EXPECT_FALSE(manager->IsControllerActive());

  pad.SetAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
  Frame();
  EXPECT_FLOAT_EQ(manager->GetAcceleration(InputManager::MovementType::Movement), 1.0f);
  EXPECT_FALSE(manager->IsControllerActive());  // a trigger alone does not take over

  pad.SetButton(SDL_CONTROLLER_BUTTON_Y, true);
  pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTX, -32768);
  Frame();
  EXPECT_TRUE(manager->IsControllerActive());
  EXPECT_EQ(game.toasts, std::vector<std::string>{"Now using test pad (xbox) for game input!"});
  EXPECT_TRUE(manager->GetTopButton());
  EXPECT_FALSE(manager->GetTopButton());
  EXPECT_FLOAT_EQ(manager->GetHorizontalTurn(InputManager::MovementType::Movement), -1.0f);

  pad.SetButton(SDL_CONTROLLER_BUTTON_BACK, true);
  Frame();
  EXPECT_TRUE(manager->GetBackscreenKey());

  pad.Detach();
  Frame();
  EXPECT_FALSE(manager->IsControllerAvailable());
  EXPECT_FALSE(manager->IsControllerActive());
  EXPECT_EQ(game.toasts.back(), "Controller disconnected! Now using touch for game input!");
  EXPECT_EQ(manager->GetAcceleration(InputManager::MovementType::Movement), 0.0f);
}

void PushKey(SDL_Keycode sym, bool down) {
  SDL_Event e;
  SDL_zero(e);
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = sym;
  ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

// The desktop keyboard becomes a listed device at its first key press and then reads the Default column.
TEST_F(InputManagerSdl, DesktopKeyboardIsListedAndReadsTheDefaultColumn) {
  PushKey(SDLK_ESCAPE, true);
  Frame();
  ASSERT_TRUE(manager->IsControllerAvailable());
  EXPECT_EQ(manager->MainController().Type, InputManager::ButtonMapType::Keyboard);
  EXPECT_EQ(manager->ActiveColumn(), ButtonMapColumn::Default);
  ASSERT_EQ(game.Popups().size(), 1u);
  EXPECT_EQ(game.Popups()[0].first, InputManager::kKeyboardHelpTitle);
  EXPECT_TRUE(manager->GetBackscreenKey());
  // Any key of a desktop keyboard says it is in use, the back key too (a pad's back button does not).
  EXPECT_TRUE(manager->IsControllerActive());
  EXPECT_EQ(game.toasts, std::vector<std::string>{"Now using keyboard for game input!"});

  PushKey(SDLK_ESCAPE, false);
  PushKey(SDLK_w, true);
  Frame();
  EXPECT_TRUE(manager->IsControllerActive());
  EXPECT_FLOAT_EQ(manager->GetAcceleration(InputManager::MovementType::Movement), 1.0f);
  EXPECT_GT(manager->GetAcceleration(InputManager::MovementType::Both), 0.0f);
  PushKey(SDLK_w, false);
  Frame();
}

}  // namespace
}  // namespace sv
