/*
 * Checks the numbers and presses that the input manager hands to the game. A test sets virtual
 * touch axes on the manager or keys and pad controls on the scripted device, usually runs a frame,
 * and then queries. Control values from the button table are fixed for the frame, whereas virtual
 * axes answer at once, which is why some tests change a touch value and query again without a
 * frame. Several queries also change state: a press is used up by the query that reports it, and
 * menu navigation reports changes, so the order and number of calls matter.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "InputManagerFixture.h"

namespace sv {
namespace {

using testing::InputManagerTest;
using Movement = InputManager::MovementType;

constexpr const char* kXboxPad = "Xbox 360 Controller";

TEST_F(InputManagerTest, TouchValueWinsOverTheControllerWhenNonZero) {
  struct Case {
    float touch;
    Movement type;
    float expected;
  };
  const Case cases[] = {
      {0.4f, Movement::Movement, 0.4f},  // touch wins over a full trigger
      {0.0f, Movement::Movement, 1.0f},  // no touch: the trigger
      {-0.3f, Movement::Movement, -0.3f}, {0.4f, Movement::Both, 0.4f}, {0.0f, Movement::Both, 1.0f},
      {0.4f, Movement::Rotation, 0.0f},  // rotation reads neither touch nor pad
  };
  Connect({kXboxPad});
  // The trigger stays fully pressed through all the cases, so a result other than 1 shows that
  // touch or the movement type decided.
  device.SetPadAxis(PadAxis::TriggerRight, 1.0f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.touch);
    manager->SetAxis("Vertical_TouchInput", c.touch);
    Frame();
    EXPECT_FLOAT_EQ(manager->GetAcceleration(c.type), c.expected);
    // The query also records the touch part. For Rotation it records 0, even though the touch axis
    // holds 0.4 in that case.
    EXPECT_FLOAT_EQ(manager->VerticalInputValue, c.type == Movement::Rotation ? 0.0f : c.touch);
  }
}

TEST_F(InputManagerTest, ControllerAccelerationIsForwardMinusBackward) {
  Connect({kXboxPad});
  device.SetPadAxis(PadAxis::TriggerRight, 1.0f);
  device.PressButton(PadButton::X);  // backward
  Frame();
  // Full trigger forward and X backward cancel: 1 - 1 = 0. With the trigger released below, 0 - 1
  // = -1 remains.
  EXPECT_FLOAT_EQ(manager->GetAcceleration(Movement::Movement), 0.0f);
  device.SetPadAxis(PadAxis::TriggerRight, 0.0f);
  Frame();
  EXPECT_FLOAT_EQ(manager->GetAcceleration(Movement::Movement), -1.0f);
}

TEST_F(InputManagerTest, BothSumsTouchAndExtraAxesClamped) {
  manager->SetAxis("Vertical_TouchInput", 0.8f);
  device.PressKey(KeyCode::W);  // feeds Vertical_Extra, smoothed up to 1
  // Thirty frames of 0.02 s give the smoothed axis 0.6 s to reach its full value.
  Frame(30);
  // 0.8 from touch plus 1 from the extra axis is 1.8, clamped to 1. Further down, -0.5 + 1 = 0.5
  // needs no clamping.
  EXPECT_FLOAT_EQ(manager->GetAcceleration(Movement::Both), 1.0f);
  EXPECT_FLOAT_EQ(manager->GetAcceleration(Movement::Rotation), 1.0f);
  manager->SetAxis("Vertical_TouchInput", -0.5f);
  Frame();
  EXPECT_FLOAT_EQ(manager->GetAcceleration(Movement::Both), 0.5f);
}

TEST_F(InputManagerTest, BlockAccelerationZeroesOnlyTheNextQuery) {
  manager->SetAxis("Vertical_TouchInput", 0.6f);
  Frame();
  manager->BlockAcceleration = true;
  // This query uses up the flag, so it has to come before the check that the flag is cleared and
  // before the second query, which gives 0.6 again.
  EXPECT_EQ(manager->GetAcceleration(Movement::Movement), 0.0f);
  EXPECT_FLOAT_EQ(manager->VerticalInputValue, 0.6f);  // the touch part is still recorded
  EXPECT_FALSE(manager->BlockAcceleration);
  EXPECT_FLOAT_EQ(manager->GetAcceleration(Movement::Movement), 0.6f);
}

TEST_F(InputManagerTest, TurnAddsThePadToTheStick) {
  struct Case {
    bool left, right;
    float offset;
  };
  // Left and right held together do not cancel to 0; the expected offset is then 1, the same as
  // for right alone.
  const Case cases[] = {
      {false, false, 0.0f},
      {true, false, -1.0f},
      {false, true, 1.0f},
      {true, true, 1.0f},  // both held: the shared value is added
  };
  Connect({kXboxPad});
  device.SetPadAxis(PadAxis::LeftX, 0.5f);
  for (const Case& c : cases) {
    // Adding 10 when left is held gives the traces 0, 9, 1 and 11, so the two cases with offset 1
    // can be told apart.
    SCOPED_TRACE(c.offset + (c.left ? 10 : 0));
    if (c.left) device.PressButton(PadButton::DpadLeft);
    if (c.right) device.PressButton(PadButton::DpadRight);
    Frame();
    // The expected sum uses the value the device reports, so the test does not depend on how a raw
    // 0.5 is converted.
    const float stick = device.GetAxis("leftx");
    ASSERT_GT(stick, 0.0f);
    // With right held, the sum is above 1 because the stick is above 0, so the turn is expected
    // unclamped.
    EXPECT_FLOAT_EQ(manager->GetHorizontalTurn(Movement::Movement), stick + c.offset);
    EXPECT_FLOAT_EQ(manager->GetHorizontalTurn(Movement::Rotation), 0.0f);
    device.ReleaseButton(PadButton::DpadLeft);
    device.ReleaseButton(PadButton::DpadRight);
    Frame();
  }
}

TEST_F(InputManagerTest, TurnPrefersTouchAndRecordsIt) {
  Connect({kXboxPad});
  device.PressButton(PadButton::DpadRight);
  manager->SetAxis("Horizontal_TouchInput", -0.25f);
  Frame();
  EXPECT_FLOAT_EQ(manager->GetHorizontalTurn(Movement::Movement), -0.25f);
  EXPECT_FLOAT_EQ(manager->HorizontalInputValue, -0.25f);
  // No frame follows: the cleared touch value counts at once, and the pad's value from the last
  // frame, 1, takes over.
  manager->SetAxis("Horizontal_TouchInput", 0.0f);
  EXPECT_FLOAT_EQ(manager->GetHorizontalTurn(Movement::Movement), 1.0f);
  EXPECT_FLOAT_EQ(manager->HorizontalInputValue, 0.0f);
}

TEST_F(InputManagerTest, LeanPrefersTouchThenTheLeftStick) {
  Connect({kXboxPad});
  device.SetPadAxis(PadAxis::LeftY, 1.0f);
  Frame();
  EXPECT_FLOAT_EQ(manager->GetWheelie(), 1.0f);
  // The stick is still fully deflected, so -0.5 shows that touch replaces it and is not added to
  // it.
  manager->SetAxis("Lean_TouchInput", -0.5f);
  EXPECT_FLOAT_EQ(manager->GetWheelie(), -0.5f);
}

TEST_F(InputManagerTest, HeldPadMovesTheMenuOnce) {
  Connect({kXboxPad});
  struct Step {
    bool down;
    float expected;
  };
  // A held button gives 1 once and then 0. The release gives 0 as well, and the next press counts
  // again.
  const Step steps[] = {{true, 1.0f}, {true, 0.0f}, {true, 0.0f}, {false, 0.0f}, {true, 1.0f}};
  int index = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(index++);
    if (s.down) {
      device.PressButton(PadButton::DpadDown);
    } else {
      device.ReleaseButton(PadButton::DpadDown);
    }
    Frame();
    EXPECT_EQ(manager->GetMenuNavigation(), s.expected);
  }
  // Down is released and up pressed within one frame, so the value jumps from 1 to -1 without a
  // rest at 0 and must still be reported.
  device.ReleaseButton(PadButton::DpadDown);
  device.PressButton(PadButton::DpadUp);
  Frame();
  EXPECT_EQ(manager->GetMenuNavigation(), -1.0f);  // up goes to the previous item
}

TEST_F(InputManagerTest, StickMovedGraduallyStepsTheMenuOnEveryChange) {
  Connect({kXboxPad});
  device.SetPadAxis(PadAxis::LeftY, 0.5f);
  Frame();
  const float first = manager->GetMenuNavigation();
  EXPECT_GT(first, 0.0f);
  Frame();
  EXPECT_EQ(manager->GetMenuNavigation(), 0.0f);
  // The stick moves further without returning to the centre. The menu gets the new, larger
  // reading, while the unchanged stick before it gave 0.
  device.SetPadAxis(PadAxis::LeftY, 0.6f);
  Frame();
  EXPECT_GT(manager->GetMenuNavigation(), first);
}

// The first query that sees a press uses it up, so a second caller in the same frame gets false.
// Holding the button does not bring it back; a release and a new press do.
TEST_F(InputManagerTest, PressIsReportedOnceToTheFirstCallerOfTheFrame) {
  Connect({kXboxPad});
  device.PressButton(PadButton::Y);
  device.PressButton(PadButton::A);
  Frame();
  EXPECT_TRUE(manager->GetTopButton());
  EXPECT_FALSE(manager->GetTopButton());
  EXPECT_TRUE(manager->GetBottomButton());  // each control keeps its own flag
  Frame();
  EXPECT_FALSE(manager->GetTopButton());  // still held
  device.ReleaseButton(PadButton::Y);
  Frame();
  EXPECT_FALSE(manager->GetTopButton());
  device.PressButton(PadButton::Y);
  Frame();
  EXPECT_TRUE(manager->GetTopButton());
}

// Each pressed-once query against the pad button the shipped table gives it on an Xbox pad.
TEST_F(InputManagerTest, PressedOnceQueriesReadTheirPadButtons) {
  using Query = std::function<bool(InputManager&)>;
  struct Case {
    const char* what;
    Query query;
    PadButton button;
  };
  // Confirm appears twice because Start and A both trigger it. A also serves the bottom button, so
  // the same press is tested through two different queries.
  const Case cases[] = {
      {"confirm start", [](InputManager& m) { return m.GetMenuConfirm(); }, PadButton::Start},
      {"confirm a", [](InputManager& m) { return m.GetMenuConfirm(); }, PadButton::A},
      {"back", [](InputManager& m) { return m.GetBackscreenKey(); }, PadButton::Back},
      {"top", [](InputManager& m) { return m.GetTopButton(); }, PadButton::Y},
      {"right", [](InputManager& m) { return m.GetRightButton(); }, PadButton::B},
      {"bottom", [](InputManager& m) { return m.GetBottomButton(); }, PadButton::A},
      {"left", [](InputManager& m) { return m.GetLeftButton(); }, PadButton::X},
      {"left bumper", [](InputManager& m) { return m.GetLeftBumperButton(); }, PadButton::LeftShoulder},
      {"right bumper", [](InputManager& m) { return m.GetRightBumperButton(); }, PadButton::RightShoulder},
  };
  Connect({kXboxPad});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Frame();
    // Shows that nothing is left over from the case before, so the true below comes from this
    // case's button.
    EXPECT_FALSE(c.query(*manager));
    device.PressButton(c.button);
    Frame();
    EXPECT_TRUE(c.query(*manager));
    EXPECT_FALSE(c.query(*manager));
    device.ReleaseButton(c.button);
    Frame();
    EXPECT_FALSE(c.query(*manager));
  }
}

TEST_F(InputManagerTest, EnterConfirmsEvenWhereTheTableHasNoEnterKey) {
  // Neither control is mapped to an Enter key, so a confirmation here cannot come from the table.
  manager->ButtonMap = {testing::KeyControl("btn_start", KeyCode::P),
                        testing::KeyControl("btn_bottom", KeyCode::O)};
  for (KeyCode enter : {KeyCode::Return, KeyCode::KeypadEnter}) {
    SCOPED_TRACE(static_cast<int>(enter));
    device.PressKey(enter);
    Frame();
    EXPECT_TRUE(manager->GetMenuConfirm());
    device.ReleaseKey(enter);
    Frame();
    EXPECT_FALSE(manager->GetMenuConfirm());
  }
}

TEST_F(InputManagerTest, ControlValuesStayFixedUntilTheNextFrame) {
  // The probe reads a virtual axis, which the test can change between frames without touching the
  // device.
  manager->ButtonMap = {testing::AxisControl("probe", {"Lean_TouchInput"})};
  Frame();
  EXPECT_EQ(manager->GetControllerInputValue("probe"), 0.0f);
  // Set after the frame has fixed the control values, so the probe stays at 0 until the next frame
  // while the axis already reads 0.7.
  manager->SetAxis("Lean_TouchInput", 0.7f);
  EXPECT_EQ(manager->GetControllerInputValue("probe"), 0.0f);
  EXPECT_FLOAT_EQ(manager->GetAxis("Lean_TouchInput"), 0.7f);  // the axis itself is live
  Frame();
  EXPECT_FLOAT_EQ(manager->GetControllerInputValue("probe"), 0.7f);
  // Repeated queries for the same control leave a single cache entry.
  EXPECT_EQ(manager->ControllerInputCache().size(), 1u);
}

TEST_F(InputManagerTest, SeveralSourcesGiveTheLargestSignedValue) {
  ButtonMapping keys = testing::KeyControl("keys", KeyCode::J);
  // The Keyboard column is the one read here, as no controller is connected; the other columns can
  // keep their single key.
  keys.KeyboardKeyName.push_back(MappedKey::Keyboard(KeyCode::K));
  ButtonMapping none = testing::KeyControl("none", KeyCode::J);
  none.KeyboardKeyName.clear();
  manager->ButtonMap = {testing::AxisControl("axes", {"Lean_TouchInput", "Acceleration"}), keys, none};
  manager->SetAxis("Lean_TouchInput", -0.5f);
  manager->SetAxis("Acceleration", -0.8f);
  device.PressKey(KeyCode::K);
  Frame();
  // The larger signed value wins, not the larger magnitude: of -0.5 and -0.8 it is -0.5.
  EXPECT_FLOAT_EQ(manager->GetControllerInputValue("axes"), -0.5f);
  // J is up and gives 0, K is down and gives 1, so the control reads 1.
  EXPECT_EQ(manager->GetControllerInputValue("keys"), 1.0f);
  // A control without sources reads 0, and so does a name that is not in the table.
  EXPECT_EQ(manager->GetControllerInputValue("none"), 0.0f);
  EXPECT_EQ(manager->GetControllerInputValue("not_a_control"), 0.0f);
}

TEST_F(InputManagerTest, FirstEntryOfANameWins) {
  manager->ButtonMap = {testing::KeyControl("btn_top", KeyCode::J),
                        testing::KeyControl("btn_top", KeyCode::K)};
  // K belongs to the second entry alone, so a result of 0 shows that this entry is not consulted.
  device.PressKey(KeyCode::K);
  Frame();
  EXPECT_EQ(manager->GetControllerInputValue("btn_top"), 0.0f);
  EXPECT_EQ(manager->GetButtonKeyNames("btn_top"), std::vector<MappedKey>{MappedKey::Keyboard(KeyCode::J)});
  EXPECT_TRUE(manager->GetButtonKeyNames("nothing").empty());
  // The replaced table no longer holds this control, and a name without an entry is reported as
  // Key.
  EXPECT_EQ(manager->GetButtonInputType("left_analog_vertical"), InputType::Key);  // no entry now
}

TEST_F(InputManagerTest, VirtualAxesAddToThePlatformAxisClamped) {
  EXPECT_EQ(manager->GetExtraAxisVal("Horizontal_TouchInput"), 0.0f);
  EXPECT_EQ(manager->GetAxis("no_such_axis"), 0.0f);
  manager->SetAxis("Horizontal_Extra", 0.5f);
  // Had the two values been added, the result would be 0; -0.5 shows that the second call replaced
  // the first.
  manager->SetAxis("Horizontal_Extra", -0.5f);  // overwrites, no second entry
  ASSERT_EQ(manager->InputExtra.size(), 1u);
  EXPECT_EQ(manager->GetExtraAxisVal("Horizontal_Extra"), -0.5f);

  device.PressKey(KeyCode::D);
  Frame();
  // D gives a raw 1, and the virtual -0.5 is added to it: 0.5. With +0.5 below, the sum of 1.5 is
  // clamped to 1.
  EXPECT_FLOAT_EQ(manager->GetAxisRaw("Horizontal_Extra"), 0.5f);
  manager->SetAxis("Horizontal_Extra", 0.5f);
  EXPECT_FLOAT_EQ(manager->GetAxisRaw("Horizontal_Extra"), 1.0f);
  EXPECT_LT(manager->GetAxis("Horizontal_Extra"), 1.0f);  // smoothed: still rising after one frame
}

// Device names come back unchanged, with their capitals and blank entries, unlike the lower-cased
// names of the controller list.
TEST_F(InputManagerTest, PassThroughReadsTheDevice) {
  device.SetJoystickNames({"Pad A", ""});
  device.PressKey(KeyCode::G);
  device.PressButton(PadButton::Guide);
  Frame();
  EXPECT_TRUE(manager->GetKey(KeyCode::G));
  EXPECT_TRUE(manager->GetKeyDown(KeyCode::G));
  EXPECT_TRUE(manager->GetButton("guide"));
  EXPECT_TRUE(manager->GetButtonDown("guide"));
  EXPECT_EQ(manager->GetConnectedJoystickNames(), (std::vector<std::string>{"Pad A", ""}));
  // A second frame separates held from just pressed: GetKey stays true while GetKeyDown falls back
  // to false.
  Frame();
  EXPECT_TRUE(manager->GetKey(KeyCode::G));
  EXPECT_FALSE(manager->GetKeyDown(KeyCode::G));
}

// The keys the keyboard help promises, read through the shipped table before and after the keyboard is
// listed as a device (Keyboard column, then Default column), and with a pad as the main controller.
TEST_F(InputManagerTest, ShippedTableGivesTheKeyboardItsPromisedKeys) {
  // The three lists lead to the Keyboard, Default and Xbox columns, so the keyboard's keys must be
  // present in each of them.
  const std::vector<std::vector<std::string>> deviceLists = {{}, {"Keyboard"}, {kXboxPad, "Keyboard"}};
  for (const auto& names : deviceLists) {
    SCOPED_TRACE(names.size());
    device.SetJoystickNames(names);
    // Lets the manager take the new device list before any key goes down.
    Frame();
    device.PressKey(KeyCode::W);
    device.PressKey(KeyCode::A);
    Frame();
    EXPECT_FLOAT_EQ(manager->GetAcceleration(Movement::Movement), 1.0f);
    EXPECT_FLOAT_EQ(manager->GetHorizontalTurn(Movement::Movement), -1.0f);
    EXPECT_GT(manager->GetAcceleration(Movement::Both), 0.0f);
    EXPECT_LT(manager->GetHorizontalTurn(Movement::Both), 0.0f);
    // Left and up give -1 each; the sum of -2 is clamped to -1.
    EXPECT_EQ(manager->GetMenuNavigation(), -1.0f);  // a and w: left plus up, clamped
    device.ReleaseKey(KeyCode::W);
    device.ReleaseKey(KeyCode::A);

    const std::pair<KeyCode, std::function<bool(InputManager&)>> keys[] = {
        {KeyCode::Escape, [](InputManager& m) { return m.GetBackscreenKey(); }},
        {KeyCode::Q, [](InputManager& m) { return m.GetRightButton(); }},
        {KeyCode::C, [](InputManager& m) { return m.GetTopButton(); }},
        {KeyCode::Return, [](InputManager& m) { return m.GetMenuConfirm(); }}};
    for (const auto& [key, query] : keys) {
      SCOPED_TRACE(static_cast<int>(key));
      device.PressKey(key);
      Frame();
      EXPECT_TRUE(query(*manager));
      device.ReleaseKey(key);
      Frame();
      EXPECT_FALSE(query(*manager));
    }
    // W and A also feed the smoothed extra axes. Without these 0.6 s, a remainder could carry over
    // into the checks for the next list.
    Frame(30);  // let the smoothed axes settle back to 0
    // Called for its effect, with the result dropped: navigation reports changes, so it takes a
    // reading at rest here and the -1 expected for the next list counts as new.
    manager->GetMenuNavigation();
  }
}

}  // namespace
}  // namespace sv
