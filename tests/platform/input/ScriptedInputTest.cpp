/*
 * Drives ScriptedInput as a test would and checks what game code reads from it. Key, button, touch
 * and scroll changes are queued and take effect at the next BeginFrame, while written axes, pad
 * axes, joystick names and acceleration read back at once. BeginFrame also carries the frame time
 * that moves the smoothed axes, so the order of queueing, starting a frame and reading matters
 * throughout.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/Log.h"
#include "platform/input/ScriptedInput.h"

namespace sv {
namespace {

// A tenth of a second gives the smoothed axes round steps of 0.3 a frame.
constexpr float kFrame = 0.1f;

struct KeyFrame {
  std::function<void(ScriptedInput&)> before;  // queued before the frame starts
  bool held, down, up;
};

// One device lives through the whole table, so each row depends on the state the rows before it
// left behind.
TEST(InputScripted, KeyEdgesLastExactlyOneFrame) {
  const auto nothing = [](ScriptedInput&) {};
  const KeyFrame frames[] = {
      {nothing, false, false, false},
      {[](ScriptedInput& in) { in.PressKey(KeyCode::W); }, true, true, false},
      {nothing, true, false, false},
      {[](ScriptedInput& in) { in.PressKey(KeyCode::W); }, true, false, false},  // already held: no new edge
      {[](ScriptedInput& in) { in.ReleaseKey(KeyCode::W); }, false, false, true},
      {nothing, false, false, false},
      {[](ScriptedInput& in) { in.TapKey(KeyCode::W); }, true, true, false},  // a tap is held for a frame
      {nothing, false, false, true},
      {nothing, false, false, false},
      {[](ScriptedInput& in) { in.ReleaseKey(KeyCode::W); }, false, false, false},
      {[](ScriptedInput& in) { in.PressKey(KeyCode::W); }, true, true, false},
      {[](ScriptedInput& in) {  // let go and pressed again within a frame: up, then down again
         in.ReleaseKey(KeyCode::W);
         in.PressKey(KeyCode::W);
       },
       false, false, true},
      {nothing, true, true, false},
  };
  ScriptedInput input;
  int index = 0;
  for (const KeyFrame& f : frames) {
    SCOPED_TRACE(index++);
    f.before(input);
    input.BeginFrame(kFrame);
    EXPECT_EQ(input.GetKey(KeyCode::W), f.held);
    EXPECT_EQ(input.GetKeyDown(KeyCode::W), f.down);
    EXPECT_EQ(input.GetKeyUp(KeyCode::W), f.up);
    // Only W is ever touched, so the any-key readings must follow it exactly.
    EXPECT_EQ(input.AnyKey(), f.held);
    EXPECT_EQ(input.AnyKeyDown(), f.down);
    EXPECT_FALSE(input.GetKey(KeyCode::S));
  }
}

TEST(InputScripted, ChangesWaitForTheNextFrame) {
  ScriptedInput input;
  input.BeginFrame(kFrame);
  input.PressKey(KeyCode::Space);
  input.PressButton(PadButton::A);
  input.TouchDown(7, {10.0f, 20.0f});
  // Still the old frame: what was queued above must not show until BeginFrame runs again.
  EXPECT_FALSE(input.GetKey(KeyCode::Space));
  EXPECT_FALSE(input.GetButton("a"));
  EXPECT_EQ(input.TouchCount(), 0);
  input.BeginFrame(kFrame);
  EXPECT_TRUE(input.GetKeyDown(KeyCode::Space));
  EXPECT_TRUE(input.GetButtonDown("a"));
  ASSERT_EQ(input.TouchCount(), 1);
  EXPECT_EQ(input.Touches()[0].Phase, TouchPhase::Began);
}

TEST(InputScripted, ButtonAndTouchTapsLastAFrameEach) {
  ScriptedInput input;
  input.TapButton(PadButton::B);
  input.Tap(3, {40.0f, 50.0f});
  input.BeginFrame(kFrame);
  EXPECT_TRUE(input.GetButton("b"));
  EXPECT_TRUE(input.GetButtonDown("b"));
  ASSERT_EQ(input.TouchCount(), 1);
  EXPECT_EQ(input.Touches()[0].Phase, TouchPhase::Began);
  // Nothing is queued for this frame; the release half of each tap was held back from the frame
  // before.
  input.BeginFrame(kFrame);
  EXPECT_FALSE(input.GetButton("b"));
  EXPECT_TRUE(input.GetButtonUp("b"));
  ASSERT_EQ(input.TouchCount(), 1);
  EXPECT_EQ(input.Touches()[0].Phase, TouchPhase::Ended);
}

TEST(InputScripted, PadButtonsByMappingName) {
  ScriptedInput input;
  // The form that takes a name reports whether the name is known, so a misspelt button fails here
  // and not in a later reading.
  ASSERT_TRUE(input.PressButton("dpup"));
  input.BeginFrame(kFrame);
  EXPECT_TRUE(input.GetButton("dpup"));
  EXPECT_TRUE(input.GetButtonDown("DPUP"));
  EXPECT_FALSE(input.GetButton("dpdown"));
  input.BeginFrame(kFrame);
  EXPECT_TRUE(input.GetButton("dpup"));
  EXPECT_FALSE(input.GetButtonDown("dpup"));
  ASSERT_TRUE(input.ReleaseButton("dpup"));
  input.BeginFrame(kFrame);
  EXPECT_FALSE(input.GetButton("dpup"));
  EXPECT_TRUE(input.GetButtonUp("dpup"));
  EXPECT_FALSE(input.PressButton("btn_top"));
}

TEST(InputScripted, UnknownNamesReadZeroAndAreReportedOnce) {
  LogCapture log;
  ScriptedInput input;
  input.BeginFrame(kFrame);
  // Three rounds must leave one report for each name. The axis is read six times, and its smoothed
  // and raw readings share that one report.
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(input.GetButton("triangle"));
    EXPECT_EQ(input.GetAxis("Mouse X"), 0.0f);
    EXPECT_EQ(input.GetAxisRaw("Mouse X"), 0.0f);
  }
  EXPECT_EQ(log.Count("input: unknown pad button 'triangle'"), 1);
  EXPECT_EQ(log.Count("input: unknown axis 'Mouse X'"), 1);
  // Known axes with nothing behind them yet are quiet.
  EXPECT_EQ(input.GetAxis("Lean_TouchInput"), 0.0f);
  EXPECT_EQ(input.GetAxis("Acceleration"), 0.0f);
  EXPECT_EQ(log.Count("Lean_TouchInput"), 0);
}

// Either key of a direction gives the full value and both together give no more: W with the up
// arrow is 1, not 2. Opposite keys cancel to 0.
TEST(InputScripted, ExtraAxesFollowWasdAndArrowKeysRaw) {
  struct Case {
    std::vector<KeyCode> held;
    float vertical, horizontal;
  };
  const Case cases[] = {
      {{}, 0, 0},
      {{KeyCode::W}, 1, 0},
      {{KeyCode::UpArrow}, 1, 0},
      {{KeyCode::S}, -1, 0},
      {{KeyCode::DownArrow}, -1, 0},
      {{KeyCode::D}, 0, 1},
      {{KeyCode::RightArrow}, 0, 1},
      {{KeyCode::A}, 0, -1},
      {{KeyCode::LeftArrow}, 0, -1},
      {{KeyCode::W, KeyCode::S}, 0, 0},
      {{KeyCode::W, KeyCode::UpArrow}, 1, 0},
      {{KeyCode::W, KeyCode::A}, 1, -1},
      {{KeyCode::Q, KeyCode::C}, 0, 0},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    // A fresh device for each case, so no key stays held from the one before.
    ScriptedInput input;
    for (KeyCode k : cases[i].held) input.PressKey(k);
    input.BeginFrame(kFrame);
    EXPECT_EQ(input.GetAxisRaw("Vertical_Extra"), cases[i].vertical);
    EXPECT_EQ(input.GetAxisRaw("Horizontal_Extra"), cases[i].horizontal);
  }
}

TEST(InputScripted, SmoothedAxisRisesFallsAndSnapsThroughZero) {
  struct Step {
    std::function<void(ScriptedInput&)> before;
    float smoothed, raw;
  };
  const auto nothing = [](ScriptedInput&) {};
  // 3 units per second at 0.1 s frames: 0.3 per frame.
  const Step steps[] = {
      {[](ScriptedInput& in) { in.PressKey(KeyCode::D); }, 0.3f, 1.0f},
      {nothing, 0.6f, 1.0f},
      {nothing, 0.9f, 1.0f},
      {nothing, 1.0f, 1.0f},
      {[](ScriptedInput& in) { in.ReleaseKey(KeyCode::D); }, 0.7f, 0.0f},
      {nothing, 0.4f, 0.0f},
      {[](ScriptedInput& in) { in.PressKey(KeyCode::LeftArrow); }, -0.3f, -1.0f},  // snaps to 0 first
      {[](ScriptedInput& in) { in.ReleaseKey(KeyCode::LeftArrow); }, 0.0f, 0.0f},
      {nothing, 0.0f, 0.0f},
  };
  ScriptedInput input;
  int index = 0;
  // In the seventh step the axis stands at 0.4 when the opposite key goes down. It drops to 0 and
  // then moves by 0.3, giving -0.3; without the snap it would read 0.1. On release it returns to 0
  // and stops there.
  for (const Step& s : steps) {
    SCOPED_TRACE(index++);
    s.before(input);
    input.BeginFrame(kFrame);
    // The smoothed value is built up from steps that floats cannot hold exactly, so it gets a
    // tolerance; the raw value is compared exactly.
    EXPECT_NEAR(input.GetAxis("Horizontal_Extra"), s.smoothed, 1e-5f);
    EXPECT_EQ(input.GetAxisRaw("Horizontal_Extra"), s.raw);
  }
}

TEST(InputScripted, SmoothingFollowsRealFrameTime) {
  ScriptedInput input;
  input.PressKey(KeyCode::W);
  // The key is down, but a frame of no length moves nothing, and neither does the negative one
  // that follows.
  input.BeginFrame(0.0f);
  EXPECT_EQ(input.GetAxis("Vertical_Extra"), 0.0f);
  input.BeginFrame(-1.0f);
  EXPECT_EQ(input.GetAxis("Vertical_Extra"), 0.0f);
  // Half the usual frame gives half the step: 3 * 0.05 = 0.15.
  input.BeginFrame(0.05f);
  EXPECT_NEAR(input.GetAxis("Vertical_Extra"), 0.15f, 1e-5f);
  // Five seconds would add 15, so the value must stop at 1.
  input.BeginFrame(5.0f);
  EXPECT_EQ(input.GetAxis("Vertical_Extra"), 1.0f);
}

TEST(InputScripted, WrittenAxesAddToTheHardwareAndClamp) {
  ScriptedInput input;
  // A written axis needs no BeginFrame: it is read back on the next line.
  input.SetAxis("Vertical_TouchInput", 0.4f);
  EXPECT_FLOAT_EQ(input.GetAxis("Vertical_TouchInput"), 0.4f);
  EXPECT_FLOAT_EQ(input.GetAxisRaw("Vertical_TouchInput"), 0.4f);
  input.SetAxis("Vertical_TouchInput", 1.7f);
  EXPECT_EQ(input.GetAxisRaw("Vertical_TouchInput"), 1.0f);
  input.SetAxis("Vertical_TouchInput", 0.0f);
  EXPECT_EQ(input.GetAxis("Vertical_TouchInput"), 0.0f);

  input.PressKey(KeyCode::W);
  input.BeginFrame(kFrame);
  input.SetAxis("Vertical_Extra", 0.5f);
  // The written 0.5 is added to the smoothed 0.3 for 0.8, while the raw sum of 1.5 is clamped to
  // 1.
  EXPECT_NEAR(input.GetAxis("Vertical_Extra"), 0.8f, 1e-5f);
  EXPECT_EQ(input.GetAxisRaw("Vertical_Extra"), 1.0f);
  input.SetAxis("Vertical_Extra", -0.5f);
  // A new write replaces the last one and does not add to it: 0.3 - 0.5 = -0.2 smoothed, and 1 -
  // 0.5 = 0.5 raw.
  EXPECT_NEAR(input.GetAxis("Vertical_Extra"), -0.2f, 1e-5f);
  EXPECT_FLOAT_EQ(input.GetAxisRaw("Vertical_Extra"), 0.5f);

  // Any name can be written, and then reads back without complaint.
  LogCapture log;
  // Writing makes the name known, so reading it back leaves the log empty.
  input.SetAxis("Custom", -0.25f);
  EXPECT_FLOAT_EQ(input.GetAxis("Custom"), -0.25f);
  EXPECT_EQ(log.Entries().size(), 0u);
}

// Outside the dead zone the rest of the range is stretched to reach 1, so there is no jump at its
// edge. A stick at 0.575 gives (0.575 - 0.15) / 0.85 = 0.5, and a trigger at 0.525 gives (0.525 -
// 0.05) / 0.95 = 0.5. Readings past 1 are clamped.
TEST(InputScripted, PadAxesHaveADeadZone) {
  struct Case {
    PadAxis axis;
    float reading, value;
  };
  const Case cases[] = {
      {PadAxis::LeftX, 0.0f, 0.0f},         {PadAxis::LeftX, 0.1f, 0.0f},
      {PadAxis::LeftX, -0.15f, 0.0f},       {PadAxis::LeftX, 0.575f, 0.5f},
      {PadAxis::LeftY, -0.575f, -0.5f},     {PadAxis::RightX, 1.0f, 1.0f},
      {PadAxis::RightY, -1.0f, -1.0f},      {PadAxis::LeftX, 3.0f, 1.0f},
      {PadAxis::TriggerRight, 0.04f, 0.0f}, {PadAxis::TriggerRight, 0.525f, 0.5f},
      {PadAxis::TriggerLeft, 1.0f, 1.0f},
  };
  for (const Case& c : cases) {
    ScriptedInput input;
    input.SetPadAxis(c.axis, c.reading);
    const std::string_view name = PadAxisName(c.axis);
    SCOPED_TRACE(std::string(name) + " " + std::to_string(c.reading));
    EXPECT_NEAR(input.GetAxisRaw(name), c.value, 1e-5f);
    // Pad axes are not smoothed: with no frame begun, the plain reading already equals the raw
    // one.
    EXPECT_NEAR(input.GetAxis(name), c.value, 1e-5f);
  }
}

TEST(InputScripted, NamesAccelerationAndScroll) {
  ScriptedInput input;
  EXPECT_TRUE(input.GetJoystickNames().empty());
  const Vector3 neutral = input.Acceleration();
  EXPECT_EQ(neutral.x, 0.0f);
  EXPECT_EQ(neutral.y, 0.0f);
  EXPECT_EQ(neutral.z, -1.0f);

  // The empty name must stay in the list, so the pad after it keeps its position.
  input.SetJoystickNames({"", "Xbox 360 Controller"});
  EXPECT_EQ(input.GetJoystickNames(), (std::vector<std::string>{"", "Xbox 360 Controller"}));
  input.SetAcceleration({0.5f, 0.0f, -0.8f});
  EXPECT_EQ(input.Acceleration().x, 0.5f);

  input.Scroll({0.0f, 1.0f});
  // Scrolls queued before the same frame add up, 1 + 2 = 3, and the next frame starts again from
  // 0.
  input.Scroll({0.0f, 2.0f});
  input.BeginFrame(kFrame);
  EXPECT_EQ(input.MouseScrollDelta().y, 3.0f);
  input.BeginFrame(kFrame);
  EXPECT_EQ(input.MouseScrollDelta().y, 0.0f);
}

TEST(InputScripted, NamedAxesAndPadButtonsReadTheSameByIdAsByName) {
  ScriptedInput input;
  input.PressKey(KeyCode::W);
  input.PressKey(KeyCode::LeftArrow);
  input.SetPadAxis(PadAxis::RightX, 0.8f);
  input.SetPadAxis(PadAxis::TriggerLeft, 0.5f);
  input.PressButton(PadButton::Y);
  input.SetAxis("lean_touchinput", 0.25f);  // any case, as content may spell it
  input.BeginFrame(kFrame);
  // Walks every named axis, so one added to the enum is covered here without a new line.
  for (int i = 0; i < kNamedAxisCount; ++i) {
    const auto axis = static_cast<NamedAxis>(i);
    SCOPED_TRACE(NamedAxisName(axis));
    EXPECT_EQ(NamedAxisFromName(NamedAxisName(axis)), axis);
    EXPECT_FLOAT_EQ(input.GetAxis(axis), input.GetAxis(NamedAxisName(axis)));
    EXPECT_FLOAT_EQ(input.GetAxisRaw(axis), input.GetAxisRaw(NamedAxisName(axis)));
  }
  // Fixed values as well, because the loop alone would pass if both ways of reading gave 0.
  EXPECT_FLOAT_EQ(input.GetAxisRaw(NamedAxis::Vertical_Extra), 1.0f);
  EXPECT_FLOAT_EQ(input.GetAxisRaw(NamedAxis::Horizontal_Extra), -1.0f);
  // The reading of 0.8 loses its dead zone: (0.8 - 0.15) / 0.85 is about 0.76.
  EXPECT_GT(input.GetAxis(NamedAxis::RightX), 0.7f);
  EXPECT_FLOAT_EQ(input.GetAxis(NamedAxis::Lean_TouchInput), 0.25f);
  for (int b = 0; b < kPadButtonCount; ++b) {
    const auto button = static_cast<PadButton>(b);
    EXPECT_EQ(input.GetButton(button), input.GetButton(PadButtonName(button))) << PadButtonName(button);
  }
  // Y is the one button pressed, which shows that the comparisons above were not all between two
  // false readings.
  EXPECT_TRUE(input.GetButton(PadButton::Y));
  EXPECT_EQ(NamedAxisFromName("stick"), std::nullopt);
}

}  // namespace
}  // namespace sv
