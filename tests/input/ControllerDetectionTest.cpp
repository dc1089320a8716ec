/*
 * Checks how joystick names decide the controller family, the main controller and the column of
 * the button table that is read. The first test calls the static name checks directly; the others
 * feed names to a scripted device and run a frame, after which the manager's list, main controller
 * and active column must agree with the new names. The manager keeps its state between the steps
 * of a test, so successive lists also exercise the change from one set of devices to another.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InputManagerFixture.h"

namespace sv {
namespace {

using testing::InputManagerTest;
using Type = InputManager::ButtonMapType;

struct FamilyCase {
  const char* name;
  Type type;
  bool ds3;
};

// Order matters where a name fits several families: "Xbox PlayStation hybrid pad" is Xbox and
// "Amazon keyboard remote" is Amazon. The DS3 flag goes beyond the family, as a PS4 pad is Sony
// without it. Unmatched and empty names give Default.
TEST(InputManagerFamily, DeviceNamesGiveFamilyAndPs3Flag) {
  const FamilyCase cases[] = {
      {"Xbox 360 Controller", Type::Xbox, false},
      {"Generic X-Box pad", Type::Xbox, false},
      {"OnLive Wireless Controller", Type::Xbox, false},
      {"NVIDIA Controller v01.03", Type::Xbox, false},
      {"Mad Catz pad", Type::Default, false},
      {"MadCatz GamePad", Type::Xbox, false},
      {"Xbox PlayStation hybrid pad", Type::Xbox, false},  // the Xbox test comes first
      {"PLAYSTATION(R)3 Controller", Type::Sony, true},
      {"PS3 Controller (PLAYSTATION(R)3)", Type::Sony, true},  // as the SDL device reports it
      {"Sony PLAYSTATION3 pad", Type::Sony, true},
      {"MotioninJoy Virtual Game Controller", Type::Sony, true},
      {"PS4 Controller (PlayStation)", Type::Sony, false},
      {"Amazon Fire Game Controller", Type::Amazon, false},
      {"Amazon keyboard remote", Type::Amazon, false},  // Amazon before keyboard
      {"Keyboard", Type::Keyboard, false},
      {"Logitech Dual Action", Type::Default, false},
      {"", Type::Default, false},
  };
  for (const FamilyCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(InputManager::GetControllerType(c.name), c.type);
    EXPECT_EQ(InputManager::IsControllerDS3(c.name), c.ds3);
  }
}

// A device list and what the manager must report one frame later.
struct ColumnCase {
  std::vector<std::string> names;
  bool available;
  // Expected name of the main controller, in lower case as the manager stores it; empty when there
  // is none.
  const char* main;
  ButtonMapColumn column;
};

TEST_F(InputManagerTest, MainControllerChoosesTheMappingColumn) {
  // A blank name does not count as a controller, so {""} behaves like an empty list and reads the
  // Keyboard column. A listed "Keyboard" does count and reads Default instead.
  const ColumnCase cases[] = {
      {{}, false, "", ButtonMapColumn::Keyboard},
      {{""}, false, "", ButtonMapColumn::Keyboard},
      {{"Keyboard"}, true, "keyboard", ButtonMapColumn::Default},
      {{"Xbox 360 Controller"}, true, "xbox 360 controller", ButtonMapColumn::Xbox},
      {{"PLAYSTATION(R)3 Controller"}, true, "playstation(r)3 controller", ButtonMapColumn::Sony_DS3},
      {{"PS4 Controller (PlayStation)"}, true, "ps4 controller (playstation)", ButtonMapColumn::Sony},
      {{"Amazon Fire TV Remote"}, true, "amazon fire tv remote", ButtonMapColumn::Amazon},
      {{"Logitech Dual Action"}, true, "logitech dual action", ButtonMapColumn::Default},
      {{"", "Xbox 360 Controller", "Keyboard"}, true, "xbox 360 controller", ButtonMapColumn::Xbox},
  };
  for (const ColumnCase& c : cases) {
    SCOPED_TRACE(c.main);
    Connect(c.names);
    EXPECT_EQ(manager->IsControllerAvailable(), c.available);
    EXPECT_EQ(manager->MainController().RefName, c.main);
    EXPECT_EQ(manager->ActiveColumn(), c.column);
    // Blank names still take a slot: the last case has three entries although its main controller
    // is the second one.
    EXPECT_EQ(manager->ConnectedControllers().size(), c.names.size());
  }
}

// Each column reads its own key for btn_top, so a press shows which column answered.
TEST_F(InputManagerTest, QueriesReadTheColumnOfTheMainController) {
  ButtonMapping top = testing::KeyControl("btn_top", KeyCode::Alpha0);
  // Indexed by column number, so there must be one key for each column. In column order the keys
  // belong to Keyboard, Xbox, Sony, Sony_DS3, Amazon and Default.
  const KeyCode keys[] = {KeyCode::Alpha0, KeyCode::Alpha1, KeyCode::Alpha2,
                          KeyCode::Alpha3, KeyCode::Alpha4, KeyCode::Alpha5};
  for (int c = 0; c < kButtonMapColumnCount; ++c)
    top.KeysOf(static_cast<ButtonMapColumn>(c)) = {MappedKey::Keyboard(keys[c])};
  manager->ButtonMap = {top};

  struct Case {
    std::vector<std::string> names;
    KeyCode answering;
  };
  const Case cases[] = {
      {{}, KeyCode::Alpha0},            // Keyboard column with no controller
      {{"Keyboard"}, KeyCode::Alpha5},  // a listed keyboard reads Default
      {{"Xbox 360 Controller"}, KeyCode::Alpha1},
      {{"PS4 Controller (PlayStation)"}, KeyCode::Alpha2},
      {{"PLAYSTATION(R)3 Controller"}, KeyCode::Alpha3},  // Sony_DS3
      {{"Amazon Fire TV Remote"}, KeyCode::Alpha4},
      {{"Logitech Dual Action"}, KeyCode::Alpha5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.answering));
    // No frame runs between naming the devices and the first key press, so the column must switch
    // in the frame that takes the press. In the second case Alpha0 would still give 1 if the
    // Keyboard column of the first case were read.
    device.SetJoystickNames(c.names);
    for (KeyCode key : keys) {
      device.PressKey(key);
      Frame();
      EXPECT_EQ(manager->GetControllerInputValue("btn_top"), key == c.answering ? 1.0f : 0.0f)
          << static_cast<int>(key);
      device.ReleaseKey(key);
      // Lets the manager see the release, so that the next key is tested alone.
      Frame();
    }
  }
}

// Each Connect call runs a single frame, so the expectations after it demand that the change is
// complete within that frame.
TEST_F(InputManagerTest, GrowingDeviceListIsRebuiltAndTakenInTheSameFrame) {
  Frame();
  EXPECT_FALSE(manager->IsControllerAvailable());
  EXPECT_TRUE(manager->ConnectedControllers().empty());

  Connect({"Xbox 360 Controller"});
  ASSERT_EQ(manager->ConnectedControllers().size(), 1u);
  EXPECT_EQ(manager->ConnectedControllers()[0],
            (ControllerData{InputManager::ButtonMapType::Xbox, "xbox 360 controller", false}));
  EXPECT_TRUE(manager->IsControllerAvailable());
  EXPECT_EQ(manager->MainController().RefName, "xbox 360 controller");

  // A second device behind it: the list grows, the main controller stays the first one.
  Connect({"Xbox 360 Controller", "PLAYSTATION(R)3 Controller"});
  ASSERT_EQ(manager->ConnectedControllers().size(), 2u);
  EXPECT_EQ(manager->ConnectedControllers()[1],
            (ControllerData{InputManager::ButtonMapType::Sony, "playstation(r)3 controller", true}));
  EXPECT_EQ(manager->MainController().RefName, "xbox 360 controller");

  // With the list empty again, the main controller must be reset to a default ControllerData, not
  // left at the last pad.
  Connect({});
  EXPECT_FALSE(manager->IsControllerAvailable());
  EXPECT_TRUE(manager->ConnectedControllers().empty());
  EXPECT_EQ(manager->MainController(), ControllerData{});
}

TEST_F(InputManagerTest, DeviceRenamedBehindTheMainOneKeepsTheMainControllerThatFrame) {
  Connect({"Xbox 360 Controller", "Logitech Dual Action"});
  device.PressButton(PadButton::A);
  Frame();
  ASSERT_TRUE(manager->IsControllerActive());
  // Becoming active shows a toast. Clearing it here lets the final check see only what the rename
  // causes.
  game.toasts.clear();

  // The list keeps its length and its first name; only the device behind the main one changes.
  Connect({"Xbox 360 Controller", "Amazon Fire TV Remote"});
  EXPECT_TRUE(manager->IsControllerAvailable());
  EXPECT_TRUE(manager->IsControllerActive());
  EXPECT_EQ(manager->MainController().RefName, "xbox 360 controller");
  // The renamed entry is refreshed even though the active state and the main controller stay
  // untouched.
  EXPECT_EQ(manager->ConnectedControllers()[1].Type, InputManager::ButtonMapType::Amazon);
  EXPECT_TRUE(game.toasts.empty());
}

// The count stays at one, so comparing list lengths would miss this change; the name at the index
// has to be compared as well.
TEST_F(InputManagerTest, NameChangeAtTheSameIndexRefreshesTheEntry) {
  Connect({"Xbox 360 Controller"});
  Connect({"PS4 Controller (PlayStation)"});
  ASSERT_EQ(manager->ConnectedControllers().size(), 1u);
  EXPECT_EQ(manager->MainController().Type, InputManager::ButtonMapType::Sony);
  EXPECT_EQ(manager->ActiveColumn(), ButtonMapColumn::Sony);
}

}  // namespace
}  // namespace sv
