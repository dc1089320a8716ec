// Quick taps through the real SDL device: a press and release that both arrive before the next frame (a
// fast typist, a slow frame, `xdotool key`) still count as one held frame each, for keys, mouse clicks and
// pad buttons. Driven through SDL's own event queue and virtual joystick.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/SdlInputHarness.h"

namespace sv {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

using test::SdlInputHarness;

class InputQuickTap : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sdl.IsReady());
    Frame();
  }
  void Frame() { sdl.Device().BeginFrame(kFrame); }
  SdlInput& device() { return sdl.Device(); }

  SdlInputHarness sdl{800, 600};
};

TEST_F(InputQuickTap, AKeyTappedWithinAFrameIsHeldForThatFrame) {
  for (const KeyCode key : {KeyCode::Return, KeyCode::Escape, KeyCode::Space, KeyCode::W, KeyCode::UpArrow}) {
    SCOPED_TRACE(std::string(KeyName(key)));
    sdl.TapKey(key);
    Frame();
    EXPECT_TRUE(device().GetKey(key));
    EXPECT_TRUE(device().GetKeyDown(key));
    EXPECT_TRUE(device().AnyKeyDown());
    Frame();
    EXPECT_FALSE(device().GetKey(key));
    EXPECT_FALSE(device().GetKeyDown(key));
    EXPECT_TRUE(device().GetKeyUp(key));
    Frame();
    EXPECT_FALSE(device().GetKeyUp(key));
  }
}

TEST_F(InputQuickTap, FourTapsInOneSlowFrameAreFourPresses) {
  for (int i = 0; i < 4; ++i) sdl.TapKey(KeyCode::Return);
  // A reader of the held state, as the input manager is, sees every press as its own rising edge.
  int presses = 0;
  bool wasHeld = false;
  for (int frame = 0; frame < 12; ++frame) {
    Frame();
    const bool held = device().GetKey(KeyCode::Return);
    if (held && !wasHeld) ++presses;
    EXPECT_EQ(device().GetKeyDown(KeyCode::Return), held && !wasHeld);
    wasHeld = held;
  }
  EXPECT_EQ(presses, 4);
  EXPECT_FALSE(device().GetKey(KeyCode::Return));
}

TEST_F(InputQuickTap, KeysTappedInOneFrameGoDownInTheOrderTheyCame) {
  // Two steps along a row of buttons and the choice, faster than a frame: the choice comes last.
  for (const KeyCode key : {KeyCode::RightArrow, KeyCode::RightArrow, KeyCode::Return}) sdl.TapKey(key);
  std::vector<std::string> downs;
  for (int frame = 0; frame < 12; ++frame) {
    Frame();
    int downsThisFrame = 0;
    for (const KeyCode key : {KeyCode::RightArrow, KeyCode::Return}) {
      if (!device().GetKeyDown(key)) continue;
      downs.emplace_back(KeyName(key));
      ++downsThisFrame;
    }
    EXPECT_LE(downsThisFrame, 1) << "frame " << frame;
  }
  EXPECT_EQ(downs, (std::vector<std::string>{"right", "right", "return"}));
  EXPECT_FALSE(device().GetKey(KeyCode::Return));
}

TEST_F(InputQuickTap, KeysPressedTogetherAreBothHeldAFrameApart) {
  sdl.KeyDown(KeyCode::W);
  sdl.KeyDown(KeyCode::D);
  Frame();
  EXPECT_TRUE(device().GetKey(KeyCode::W));
  Frame();
  EXPECT_TRUE(device().GetKey(KeyCode::W));
  EXPECT_TRUE(device().GetKey(KeyCode::D));
  sdl.KeyUp(KeyCode::W);
  sdl.KeyUp(KeyCode::D);
  Frame();
  Frame();
  EXPECT_FALSE(device().GetKey(KeyCode::W));
  EXPECT_FALSE(device().GetKey(KeyCode::D));
}

TEST_F(InputQuickTap, AClickWithinAFrameIsFingerZeroDownForAFrame) {
  const Vector2 at{200.0f, 150.0f};
  sdl.MouseMove(at);
  sdl.Click(at);
  Frame();
  ASSERT_EQ(device().TouchCount(), 1);
  EXPECT_EQ(device().Touches()[0].FingerId, 0);
  EXPECT_EQ(device().Touches()[0].Phase, TouchPhase::Began);
  EXPECT_EQ(device().Touches()[0].Position.x, at.x);
  EXPECT_EQ(device().Touches()[0].Position.y, at.y);
  Frame();
  ASSERT_EQ(device().TouchCount(), 1);
  EXPECT_EQ(device().Touches()[0].Phase, TouchPhase::Ended);
  Frame();
  EXPECT_EQ(device().TouchCount(), 0);
}

TEST_F(InputQuickTap, QuickClicksAreEachTheirOwnPressOfFingerZero) {
  // A double click inside one frame, and a third click in the frame the second one ends.
  const Vector2 at{300.0f, 400.0f};
  sdl.Click(at);
  sdl.Click(at);
  std::vector<TouchPhase> seen;
  for (int frame = 0; frame < 8; ++frame) {
    Frame();
    if (frame == 2) sdl.Click(at);
    ASSERT_LE(device().TouchCount(), 1) << "one mouse is never two fingers";
    if (device().TouchCount() == 0) continue;
    EXPECT_EQ(device().Touches()[0].FingerId, 0);
    seen.push_back(device().Touches()[0].Phase);
  }
  using P = TouchPhase;
  EXPECT_EQ(seen, (std::vector<P>{P::Began, P::Ended, P::Began, P::Ended, P::Began, P::Ended}));
}

TEST_F(InputQuickTap, TheOtherMouseButtonsAreButtonsNotFingers) {
  const Vector2 at{50.0f, 50.0f};
  sdl.Click(at, SdlInputHarness::MouseButton::Right);
  Frame();
  EXPECT_TRUE(device().GetMouseButton(MouseButton::Right));
  EXPECT_FALSE(device().GetMouseButton(MouseButton::Middle));
  EXPECT_EQ(device().TouchCount(), 0);
  Frame();
  EXPECT_FALSE(device().GetMouseButton(MouseButton::Right));
  sdl.MouseDown(at, SdlInputHarness::MouseButton::Middle);
  Frame();
  Frame();
  EXPECT_TRUE(device().GetMouseButton(MouseButton::Middle));
  sdl.MouseUp(at, SdlInputHarness::MouseButton::Middle);
  Frame();
  EXPECT_FALSE(device().GetMouseButton(MouseButton::Middle));
}

TEST_F(InputQuickTap, APressedDragStillMovesAfterAWaitingPress) {
  // Lifted and pressed again within a frame: the second press waits a frame, and its drag with it.
  sdl.MouseDown({10.0f, 10.0f});
  Frame();
  sdl.MouseUp({10.0f, 10.0f});
  sdl.MouseDown({50.0f, 50.0f});
  sdl.MouseMove({70.0f, 40.0f});
  Frame();
  ASSERT_EQ(device().TouchCount(), 1);
  EXPECT_EQ(device().Touches()[0].Phase, TouchPhase::Ended);
  Frame();
  ASSERT_EQ(device().TouchCount(), 1);
  EXPECT_EQ(device().Touches()[0].Phase, TouchPhase::Began);
  EXPECT_EQ(device().Touches()[0].Position.x, 70.0f);
  EXPECT_EQ(device().Touches()[0].Position.y, 40.0f);
  sdl.MouseUp({70.0f, 40.0f});
  Frame();
  EXPECT_EQ(device().Touches()[0].Phase, TouchPhase::Ended);
}

TEST_F(InputQuickTap, APadButtonTappedWithinAFrameIsHeldForThatFrame) {
  sdl.AttachPad();
  Frame();
  ASSERT_EQ(device().GetJoystickNames(), (std::vector<std::string>{"Xbox 360 Controller"}));
  for (const PadButton button : {PadButton::A, PadButton::B, PadButton::Start, PadButton::DpadDown}) {
    const std::string name(PadButtonName(button));
    SCOPED_TRACE(name);
    sdl.TapPadButton(button);
    Frame();
    EXPECT_TRUE(device().GetButton(name));
    EXPECT_TRUE(device().GetButtonDown(name));
    Frame();
    EXPECT_FALSE(device().GetButton(name));
    EXPECT_TRUE(device().GetButtonUp(name));
  }
  // Held across frames, a button is read from the pad as before.
  sdl.SetPadButton(PadButton::Y, true);
  Frame();
  Frame();
  EXPECT_TRUE(device().GetButton("y"));
  EXPECT_FALSE(device().GetButtonDown("y"));
  sdl.SetPadButton(PadButton::Y, false);
  Frame();
  EXPECT_TRUE(device().GetButtonUp("y"));
}

TEST_F(InputQuickTap, TheHarnessPadReadsThroughSdlsOwnLayoutForIt) {
  // SDL knows 045e:028e and maps it as the Xbox 360 pad (d-pad on a hat, triggers on full-range axes).
  sdl.AttachPad();
  Frame();
  for (const std::string_view axis : {"leftx", "lefty", "rightx", "righty", "lefttrigger", "righttrigger"})
    EXPECT_EQ(device().GetAxisRaw(axis), 0.0f) << axis << " at rest";
  sdl.SetPadAxis(PadAxis::TriggerLeft, 1.0f);
  sdl.SetPadAxis(PadAxis::RightY, -1.0f);
  sdl.SetPadButton(PadButton::DpadLeft, true);
  sdl.SetPadButton(PadButton::DpadUp, true);
  Frame();
  EXPECT_EQ(device().GetAxisRaw("lefttrigger"), 1.0f);
  EXPECT_EQ(device().GetAxisRaw("righttrigger"), 0.0f);
  EXPECT_EQ(device().GetAxisRaw("righty"), -1.0f);
  EXPECT_TRUE(device().GetButton("dpleft"));
  EXPECT_TRUE(device().GetButton("dpup"));
  EXPECT_FALSE(device().GetButton("dpright"));
}

}  // namespace
}  // namespace sv
