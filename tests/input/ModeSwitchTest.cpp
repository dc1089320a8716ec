/*
 * Steps the input manager through scripted device changes and checks whether touch or controller
 * play is active and what the player is told in toasts, popups and log lines. The fixture tests
 * change the devices first, then let frames run so that the manager notices, then read the manager
 * and the game side that records its announcements. The plain tests do without the fixture; where
 * they use a scripted device, it is made current before the scene exists and cleared after the
 * scene is gone.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "InputManagerFixture.h"
#include "input/ControlPrompts.h"
#include "platform/core/Log.h"

namespace sv {
namespace {

using testing::InputManagerTest;
using Strings = std::vector<std::string>;

constexpr const char* kXboxPad = "Xbox 360 Controller";
constexpr const char* kTvTitle = "No Input Device Connected!";
constexpr const char* kTvBody =
    "This is the android TV version of this game!\nPlease connect a controller or android remote to be used "
    "as "
    "an input device!";

TEST_F(InputManagerTest, PadPressSwitchesToControllerPlayAndATouchSwitchesBack) {
  game.ShowControlSelect();
  Connect({kXboxPad});
  EXPECT_FALSE(manager->IsControllerActive());  // connected but not used yet
  EXPECT_TRUE(game.toasts.empty());

  // The button is never released, which is what lets the pad take over again by itself at the end
  // of the test, once the finger is gone.
  device.PressButton(PadButton::A);
  Frame();
  EXPECT_TRUE(manager->IsControllerActive());
  EXPECT_EQ(game.toasts, Strings{"Now using xbox 360 controller for game input!"});
  EXPECT_EQ(game.controllerLayouts, 1);
  EXPECT_TRUE(game.IngameShown());  // the control question is answered by the pad

  device.TouchDown(1, {100.0f, 100.0f});
  Frame();
  EXPECT_FALSE(manager->IsControllerActive());
  EXPECT_EQ(game.toasts.back(), "Now using touch for game input!");
  EXPECT_EQ(game.touchLayouts, 1);

  // While the finger stays down the pad cannot take over, even with a button held.
  Frame(3);
  EXPECT_FALSE(manager->IsControllerActive());
  device.TouchUp(1, {100.0f, 100.0f});
  Frame();  // the lift is still reported this frame
  Frame();
  EXPECT_TRUE(manager->IsControllerActive());
  EXPECT_EQ(game.controllerLayouts, 2);
}

TEST_F(InputManagerTest, LosingThePadSaysDisconnected) {
  Connect({kXboxPad});
  // A pad that is merely connected is not active, so it has to take over first for its loss to
  // change the mode.
  device.PressButton(PadButton::DpadLeft);
  Frame();
  ASSERT_TRUE(manager->IsControllerActive());
  Connect({});
  EXPECT_FALSE(manager->IsControllerActive());
  EXPECT_EQ(game.toasts.back(), "Controller disconnected! Now using touch for game input!");
  EXPECT_EQ(game.touchLayouts, 1);
  Frame(3);
  EXPECT_EQ(game.touchLayouts, 1);  // said once
}

TEST_F(InputManagerTest, TriggersStartAndSelectDoNotTakeOver) {
  Connect({kXboxPad});
  device.SetPadAxis(PadAxis::TriggerRight, 1.0f);
  device.SetPadAxis(PadAxis::TriggerLeft, 1.0f);
  device.PressButton(PadButton::Start);
  device.PressButton(PadButton::Back);
  Frame(3);
  EXPECT_FALSE(manager->IsControllerActive());
  EXPECT_FALSE(manager->IsControllerInUse());
  device.SetPadAxis(PadAxis::RightX, -1.0f);  // the right stick does
  Frame();
  EXPECT_TRUE(manager->IsControllerActive());
}

TEST_F(InputManagerTest, KeyboardDeviceTakesOverWithItsName) {
  device.PressKey(KeyCode::D);
  Frame();
  EXPECT_FALSE(manager->IsControllerActive());  // no device listed: touch play reads the Keyboard column
  // D is still held, so listing the device is enough: the next frame finds both a keyboard and a
  // key in use.
  device.SetJoystickNames({"Keyboard"});
  Frame();
  EXPECT_TRUE(manager->IsControllerActive());
  EXPECT_EQ(game.toasts, Strings{"Now using keyboard for game input!"});
}

TEST_F(InputManagerTest, ControlSelectIsLeftAloneWhenNotShowing) {
  Connect({kXboxPad});
  device.PressButton(PadButton::A);
  Frame();
  ASSERT_TRUE(manager->IsControllerActive());
  EXPECT_FALSE(game.IngameShown());
}

TEST_F(InputManagerTest, TelevisionBuildWarnsOnceWithoutDevices) {
  Frame(9);  // not the television build yet: nothing said
  EXPECT_TRUE(game.Popups().empty());
  game.SetTelevision(true);
  Frame(5);
  ASSERT_EQ(game.Popups().size(), 1u);
  EXPECT_EQ(game.Popups()[0].first, kTvTitle);
  EXPECT_EQ(game.Popups()[0].second, kTvBody);
  EXPECT_TRUE(manager->HasGaveControllerWarning());
}

TEST(InputManagerTelevision, AnalyticsLineRoundsSecondsHalvesToEven) {
  struct Case {
    int frames;
    const char* text;
  };
  // Each frame lasts 0.25 s, which binary floats hold exactly, so the sums hit the halves
  // precisely: 10 frames make 2.5 s and round to 2, 14 make 3.5 s and round to 4, 11 make 2.75 s
  // and round to 3.
  const Case cases[] = {{10, "Logged 2 seconds after app start!"},
                        {14, "Logged 4 seconds after app start!"},
                        {11, "Logged 3 seconds after app start!"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frames);
    ScriptedInput device;
    Input::SetCurrent(&device);
    LogCapture log;
    {
      testing::GameSide game;
      Scene scene;
      InputManager* manager = scene.CreateGameObject("InputManager")->AddComponent<InputManager>();
      game.Attach(scene, *manager);
      // One frame is kept back so that the television setting is on for the last frame alone, and
      // the line is logged at exactly the case's frame count.
      for (int i = 0; i < c.frames - 1; ++i) scene.Frame(0.25f);
      game.SetTelevision(true);
      scene.Frame(0.25f);
    }
    // The device is a local of this pass through the loop, so the global pointer to it must be
    // cleared before it goes out of scope.
    Input::SetCurrent(nullptr);
    EXPECT_EQ(log.Count("analytics: TV Build No Input Devices"), 1);
    EXPECT_EQ(log.Count(std::string("analytics: TV Build No Input Devices text=") + c.text), 1);
  }
}

TEST_F(InputManagerTest, TelevisionBuildTakesAnyPadAtOnce) {
  game.SetTelevision(true);
  Connect({"Amazon Fire TV Remote"});
  EXPECT_TRUE(manager->IsControllerActive());
  EXPECT_TRUE(manager->IsControllerInUse());
  EXPECT_TRUE(game.Popups().empty());  // a device was there: no warning
  EXPECT_EQ(manager->ActiveColumn(), ButtonMapColumn::Amazon);
}

TEST_F(InputManagerTest, KeyboardHelpOnHAndWhenAKeyboardJoinsTheList) {
  const std::pair<std::string, std::string> help{std::string(InputManager::kKeyboardHelpTitle),
                                                 std::string(InputManager::kKeyboardHelpBody)};
  // H stays held to the end of the test, so the later popups come from changes to the device list.
  device.PressKey(KeyCode::H);
  Frame();
  ASSERT_EQ(game.Popups().size(), 1u);
  EXPECT_EQ(game.Popups()[0], help);
  Frame(2);  // held: no new popup
  EXPECT_EQ(game.Popups().size(), 1u);

  Connect({kXboxPad});
  EXPECT_EQ(game.Popups().size(), 1u);
  Connect({kXboxPad, "Keyboard"});
  EXPECT_EQ(game.Popups().size(), 2u);
  Frame(2);
  EXPECT_EQ(game.Popups().size(), 2u);
  Connect({"Keyboard"});  // a pad unplugged and plugged in beside the keyboard does not bring it back
  Connect({kXboxPad, "Keyboard"});
  EXPECT_EQ(game.Popups().size(), 2u);
  Connect({"USB Keyboard", "Keyboard"});  // still a keyboard listed
  EXPECT_EQ(game.Popups().size(), 2u);
  // Emptying the list makes the next keyboard count as newly joined, which takes the count from 2
  // to 3.
  Connect({});
  Connect({"USB Keyboard", "Keyboard"});  // two keyboards joining, one refresh: one popup
  EXPECT_EQ(game.Popups().size(), 3u);
  EXPECT_EQ(game.Popups().back(), help);
}

// The help names, in plain words, the key of every action the HUD offers, as the table binds it.
TEST(InputManagerHelpText, NamesTheKeyTheTableBindsForEveryAction) {
  EXPECT_EQ(InputManager::kKeyboardHelpTitle, "Keyboard Controller Detected");
  std::set<std::string> named;
  const std::string body(InputManager::kKeyboardHelpBody);
  // Keys are marked up as [FFFF00]key[-]. The opening tag is 8 characters long, so for a tag at 0
  // the key starts at 8; in [FFFF00]c[-] the closing tag is found at 9, which leaves one
  // character, c, stored as C.
  for (size_t at = body.find("[FFFF00]"); at != std::string::npos; at = body.find("[FFFF00]", at + 1)) {
    const size_t start = at + 8;
    std::string key = body.substr(start, body.find("[-]", start) - start);
    // toupper is undefined for negative values, which a plain char can hold, hence the cast to
    // unsigned char.
    for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    named.insert(key);
  }
  const char* actions[] = {"btn_top",     "btn_right",     "btn_left",       "btn_select",
                           "left_bumper", "reset_vehicle", "vehicle_select", "doors",
                           "tools",       "use_tool",      "interact",       "tool_1",    "btn_bottom"};
  for (const char* action : actions) {
    const ButtonMapping* mapping = nullptr;
    for (const ButtonMapping& m : testing::ShippedButtonMap())
      if (m.RefName == action) mapping = &m;
    ASSERT_NE(mapping, nullptr) << action;
    std::string key;
    // Only the first keyboard key of the column is kept, so an action bound to two keys needs just
    // that one in the help.
    for (const MappedKey& k : mapping->KeysOf(ButtonMapColumn::Default))
      if (!k.IsPadButton && key.empty()) key = KeyPromptName(k.Key);
    ASSERT_FALSE(key.empty()) << action << " has no key";
    EXPECT_TRUE(named.contains(key)) << action << ": the help does not name " << key;
  }
  // Plain words: no line toggles two things at once.
  EXPECT_EQ(body.find("toggle"), std::string::npos);
}

TEST(InputManagerAlone, ToastsAndPopupsStillReachTheLog) {
  ScriptedInput device;
  Input::SetCurrent(&device);
  LogCapture log;
  {
    Scene scene;
    // Without the fixture, the polling system and the button map have to be put in by hand; no
    // game side is attached, so the messages are looked for in the log.
    scene.AddSystem<testing::InputPoll>();
    InputManager* manager = scene.CreateGameObject("InputManager")->AddComponent<InputManager>();
    manager->ButtonMap = testing::ShippedButtonMap();
    device.SetJoystickNames({"Keyboard"});
    device.PressKey(KeyCode::S);
    scene.Frame(testing::kFrame);
    EXPECT_TRUE(manager->IsControllerActive());
  }
  Input::SetCurrent(nullptr);
  EXPECT_EQ(log.Count("Keyboard Controller Detected"), 1);
  EXPECT_EQ(log.Count("Now using keyboard for game input!"), 1);
}

TEST(InputManagerInstance, FirstManagerStaysUntilDestroyed) {
  Scene scene;
  InputManager* first = scene.CreateGameObject("A")->AddComponent<InputManager>();
  GameObject* secondObject = scene.CreateGameObject("B");
  secondObject->AddComponent<InputManager>();
  EXPECT_EQ(InputManager::Instance, first);
  // Instance goes back to null instead of passing to the second manager, and a frame runs between
  // the destroy call and the check.
  scene.Destroy(&first->GetGameObject());
  scene.Frame(testing::kFrame);
  EXPECT_EQ(InputManager::Instance, nullptr);
}

}  // namespace
}  // namespace sv
