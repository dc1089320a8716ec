/*
 * Checks what the SDL-backed device reports after raw SDL events or virtual pad changes. A test
 * pushes its input, calls BeginFrame so that the device takes it in, then reads buttons, axes,
 * keys, touches or device names. Press and release edges, the wheel and most touch phases belong
 * to a single frame, so many tests call BeginFrame again with nothing new to see them clear. The
 * fixture supplies the device and the helpers that build events.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/input/SdlInput.h"
#include "platform/input/VirtualPad.h"

namespace sv {
namespace {

// The step given to each BeginFrame here. The keyboard axis test computes its expected ramp from
// it.
constexpr float kFrame = 0.02f;

using test::VirtualPad;

// Googletest builds a new fixture for each test, so no key or touch state carries over in `input`.
// SDL's event queue, though, belongs to the whole process.
class InputSdl : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(input.IsReady()); }

  // Sets the key symbol but no scancode, so these tests rely on keys being recognised by symbol. A
  // failed ASSERT here leaves only this helper, and the calling test goes on.
  static void PushKey(SDL_Keycode sym, bool down, bool repeat = false) {
    SDL_Event e;
    SDL_zero(e);
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.sym = sym;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  // Coordinates are SDL's own, from the top-left corner. `which` names the mouse, so a test can
  // pass SDL_TOUCH_MOUSEID for a click made from a touch.
  static void PushMouseButton(bool down, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e;
    SDL_zero(e);
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.which = which;
    e.button.button = button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  // The state always says that the left button is held, even when no press was pushed, so motion
  // alone can be checked not to start a touch.
  static void PushMouseMotion(int x, int y) {
    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_MOUSEMOTION;
    e.motion.state = SDL_BUTTON_LMASK;
    e.motion.x = x;
    e.motion.y = y;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  // SDL gives finger positions as fractions of the window, 0..1 from the top-left, not as pixels.
  // The touch device is fixed, so fingers differ by `finger` alone.
  static void PushFinger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event e;
    SDL_zero(e);
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }

  SdlInput input;
};

// Follows one pad from being plugged in, through press, hold and release, to being unplugged. The
// first BeginFrame lets the device find the pad before any control is moved.
TEST_F(InputSdl, PadButtonsAndAxesReadByMappingName) {
  VirtualPad pad("Test Pad", 0x045e, 0x028e);
  input.BeginFrame(kFrame);
  ASSERT_EQ(input.GetJoystickNames(), (std::vector<std::string>{"Test Pad (Xbox)"}));
  EXPECT_FALSE(input.GetButton("y"));

  pad.SetButton(SDL_CONTROLLER_BUTTON_Y, true);
  pad.SetButton(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
  pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTX, 16000);
  pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTY, -32768);
  pad.SetAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
  input.BeginFrame(kFrame);
  EXPECT_TRUE(input.GetButton("y"));
  EXPECT_TRUE(input.GetButtonDown("y"));
  EXPECT_TRUE(input.GetButton("dpup"));
  EXPECT_FALSE(input.GetButton("a"));
  EXPECT_FALSE(input.GetButton("dpdown"));
  // Past the dead zone the rest of the travel is stretched to 0..1, so the reading starts from 0
  // at the zone's edge and still reaches 1. Here 16000 / 32767 is about 0.488 before that. GetAxis
  // gives the same value at once, with none of the ramp that keys have.
  const float leftx =
      (16000.0f / 32767.0f - BufferedInput::kStickDeadZone) / (1.0f - BufferedInput::kStickDeadZone);
  EXPECT_NEAR(input.GetAxisRaw("leftx"), leftx, 1e-4f);
  EXPECT_NEAR(input.GetAxis("leftx"), leftx, 1e-4f);
  // Raw -32768 has to read as exactly -1, not as -32768 / 32767, which is about -1.00003.
  EXPECT_EQ(input.GetAxisRaw("lefty"), -1.0f);
  EXPECT_EQ(input.GetAxisRaw("righttrigger"), 1.0f);
  EXPECT_EQ(input.GetAxisRaw("lefttrigger"), 0.0f);
  EXPECT_EQ(input.GetAxisRaw("rightx"), 0.0f);

  input.BeginFrame(kFrame);
  EXPECT_TRUE(input.GetButton("y"));
  EXPECT_FALSE(input.GetButtonDown("y"));

  pad.SetButton(SDL_CONTROLLER_BUTTON_Y, false);
  input.BeginFrame(kFrame);
  EXPECT_FALSE(input.GetButton("y"));
  EXPECT_TRUE(input.GetButtonUp("y"));
  EXPECT_TRUE(input.GetButton("dpup"));

  // Unplugged with the d-pad still held: the button must report a release and the stick return to
  // 0, or the game would see them stuck.
  pad.Detach();
  input.BeginFrame(kFrame);
  EXPECT_TRUE(input.GetJoystickNames().empty());
  EXPECT_FALSE(input.GetButton("dpup"));
  EXPECT_TRUE(input.GetButtonUp("dpup"));
  EXPECT_EQ(input.GetAxisRaw("leftx"), 0.0f);
}

// The pads act as one. The second pad's full push left has to win over the first's slight push
// right (8000 / 32767, about 0.244), although the first pad was plugged in earlier.
TEST_F(InputSdl, ButtonsAndAxesCombineOverSeveralPads) {
  VirtualPad first("First", 0x045e, 0x028e);
  VirtualPad second("Second", 0x045e, 0x028e);
  input.BeginFrame(kFrame);
  first.SetButton(SDL_CONTROLLER_BUTTON_B, true);
  second.SetButton(SDL_CONTROLLER_BUTTON_B, true);
  first.SetAxis(SDL_CONTROLLER_AXIS_RIGHTX, 8000);
  second.SetAxis(SDL_CONTROLLER_AXIS_RIGHTX, -32767);
  input.BeginFrame(kFrame);
  EXPECT_TRUE(input.GetButtonDown("b"));
  EXPECT_EQ(input.GetAxisRaw("rightx"), -1.0f);

  first.SetButton(SDL_CONTROLLER_BUTTON_B, false);  // the other pad still holds it
  input.BeginFrame(kFrame);
  EXPECT_TRUE(input.GetButton("b"));
  EXPECT_FALSE(input.GetButtonUp("b"));
  EXPECT_FALSE(input.GetButtonDown("b"));
}

// A pad's family is added in brackets only when the name lacks it: "PS3 Controller" gains
// "(PLAYSTATION(R)3)", while a name that already contains it stays as it is, and so does a pad of
// no known family.
TEST_F(InputSdl, DeviceNamesInPlatformOrderWithTheirFamily) {
  struct Case {
    const char* name;
    Uint16 vendor, product;
    std::string reported;
  };
  const Case cases[] = {
      {"Xbox 360 Controller", 0x045e, 0x028e, "Xbox 360 Controller"},
      {"PS3 Controller", 0x054c, 0x0268, "PS3 Controller (PLAYSTATION(R)3)"},
      {"Sony PLAYSTATION(R)3 Controller", 0x054c, 0x0268, "Sony PLAYSTATION(R)3 Controller"},
      {"PS4 Controller", 0x054c, 0x05c4, "PS4 Controller (PlayStation)"},
      {"Generic Pad", 0x1234, 0x5678, "Generic Pad"},
  };
  std::vector<std::unique_ptr<VirtualPad>> pads;
  std::vector<std::string> expected;
  for (const Case& c : cases) {
    pads.push_back(std::make_unique<VirtualPad>(c.name, c.vendor, c.product));
    expected.push_back(c.reported);
    // One frame for each pad, so the list is checked as it grows and new pads must come last.
    input.BeginFrame(kFrame);
    EXPECT_EQ(input.GetJoystickNames(), expected);
  }

  // Removing a pad from the middle closes the gap, and the others keep their order.
  pads[1]->Detach();
  expected.erase(expected.begin() + 1);
  input.BeginFrame(kFrame);
  EXPECT_EQ(input.GetJoystickNames(), expected);
  pads.clear();
  input.BeginFrame(kFrame);
  EXPECT_TRUE(input.GetJoystickNames().empty());
}

// The keyboard is not listed as a device until a key event has arrived.
TEST_F(InputSdl, KeyEventsBecomeKeysAndTheKeyboardADevice) {
  input.BeginFrame(kFrame);
  EXPECT_TRUE(input.GetJoystickNames().empty());

  PushKey(SDLK_w, true);
  input.BeginFrame(kFrame);
  EXPECT_TRUE(input.GetKeyDown(KeyCode::W));
  EXPECT_TRUE(input.GetKey(KeyCode::W));
  // The raw axis jumps to 1 at once, while the smoothed one has climbed for a single frame:
  // sensitivity times 0.02.
  EXPECT_EQ(input.GetAxisRaw("Vertical_Extra"), 1.0f);
  EXPECT_NEAR(input.GetAxis("Vertical_Extra"), BufferedInput::kKeyAxisSensitivity * kFrame, 1e-5f);
  EXPECT_EQ(input.GetJoystickNames(), (std::vector<std::string>{"Keyboard"}));

  // A repeat of the held W must not count as a new press, and a repeat of S, which was never
  // pressed, must not press it.
  PushKey(SDLK_w, true, /*repeat=*/true);
  PushKey(SDLK_s, true, /*repeat=*/true);
  input.BeginFrame(kFrame);
  EXPECT_FALSE(input.GetKeyDown(KeyCode::W));
  EXPECT_TRUE(input.GetKey(KeyCode::W));
  EXPECT_FALSE(input.GetKey(KeyCode::S));

  PushKey(SDLK_w, false);
  input.BeginFrame(kFrame);
  EXPECT_TRUE(input.GetKeyUp(KeyCode::W));
  EXPECT_FALSE(input.GetKey(KeyCode::W));
  EXPECT_EQ(input.GetAxisRaw("Vertical_Extra"), 0.0f);
  // Once used, the keyboard stays listed, after any pad.
  VirtualPad pad("Xbox 360 Controller", 0x045e, 0x028e);
  input.BeginFrame(kFrame);
  EXPECT_EQ(input.GetJoystickNames(), (std::vector<std::string>{"Xbox 360 Controller", "Keyboard"}));
}

TEST_F(InputSdl, SdlKeysMapToOurCodes) {
  struct Case {
    SDL_Keycode sym;
    KeyCode key;
  };
  const Case cases[] = {
      {SDLK_a, KeyCode::A},
      {SDLK_h, KeyCode::H},
      {SDLK_7, KeyCode::Alpha7},
      {SDLK_UP, KeyCode::UpArrow},
      {SDLK_LEFT, KeyCode::LeftArrow},
      {SDLK_ESCAPE, KeyCode::Escape},
      {SDLK_RETURN, KeyCode::Return},
      {SDLK_KP_ENTER, KeyCode::KeypadEnter},
      {SDLK_LSHIFT, KeyCode::LeftShift},
      {SDLK_SPACE, KeyCode::Space},
      {SDLK_F1, KeyCode::F1},
      {SDLK_KP_4, KeyCode::Keypad4},
      {SDLK_BACKSPACE, KeyCode::Backspace},
      {SDLK_AC_BACK, KeyCode::None},
  };
  // Each key is released before the next case, so AnyKey ends false and AnyKeyDown can only come
  // from the key under test. A symbol mapped to None must not count as any key.
  for (const Case& c : cases) {
    SCOPED_TRACE(SDL_GetKeyName(c.sym));
    PushKey(c.sym, true);
    input.BeginFrame(kFrame);
    if (c.key == KeyCode::None) {
      EXPECT_FALSE(input.AnyKeyDown());
    } else {
      EXPECT_TRUE(input.GetKeyDown(c.key));
      EXPECT_TRUE(input.AnyKeyDown());
    }
    PushKey(c.sym, false);
    input.BeginFrame(kFrame);
    EXPECT_FALSE(input.AnyKey());
  }
}

// Takes one press through Began, Moved, Stationary and Ended. With a height of 600, SDL's y 200
// becomes 400, and the move up to 190 becomes 410, so the delta is +10.
TEST_F(InputSdl, TheMouseLeftButtonIsOneFinger) {
  input.SetScreenSize(800, 600);
  PushMouseButton(true, 100, 200);
  input.BeginFrame(kFrame);
  ASSERT_EQ(input.TouchCount(), 1);
  Touch t = input.Touches()[0];
  EXPECT_EQ(t.Phase, TouchPhase::Began);
  EXPECT_EQ(t.FingerId, 0);
  EXPECT_EQ(t.Position.x, 100.0f);
  EXPECT_EQ(t.Position.y, 400.0f);  // y counts up from the bottom

  PushMouseMotion(110, 190);
  input.BeginFrame(kFrame);
  ASSERT_EQ(input.TouchCount(), 1);
  t = input.Touches()[0];
  EXPECT_EQ(t.Phase, TouchPhase::Moved);
  EXPECT_EQ(t.DeltaPosition.x, 10.0f);
  EXPECT_EQ(t.DeltaPosition.y, 10.0f);

  input.BeginFrame(kFrame);
  EXPECT_EQ(input.Touches()[0].Phase, TouchPhase::Stationary);

  // The lifted touch stays listed for one frame as Ended and is gone in the next.
  PushMouseButton(false, 110, 190);
  input.BeginFrame(kFrame);
  ASSERT_EQ(input.TouchCount(), 1);
  EXPECT_EQ(input.Touches()[0].Phase, TouchPhase::Ended);
  input.BeginFrame(kFrame);
  EXPECT_EQ(input.TouchCount(), 0);

  // Other buttons, plain motion and clicks SDL makes from touches are not fingers.
  PushMouseButton(true, 5, 5, SDL_BUTTON_RIGHT);
  PushMouseMotion(6, 6);
  // Such a click comes along with the finger's own event, so counting it would make two touches
  // out of one.
  PushMouseButton(true, 5, 5, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);
  input.BeginFrame(kFrame);
  EXPECT_EQ(input.TouchCount(), 0);
}

// On an 800 by 600 screen, (0.5, 0.25) lands at x 400 and y 600 - 150 = 450. Fingers and the mouse
// share one list and one set of ids, so SDL's finger 5 is reported as 0 and the mouse as 1.
TEST_F(InputSdl, TouchScreenFingersAreScaledToPixels) {
  input.SetScreenSize(800, 600);
  PushFinger(SDL_FINGERDOWN, 5, 0.5f, 0.25f);
  PushMouseButton(true, 10, 10);
  input.BeginFrame(kFrame);
  ASSERT_EQ(input.TouchCount(), 2);
  EXPECT_EQ(input.Touches()[0].FingerId, 0);
  EXPECT_EQ(input.Touches()[0].Position.x, 400.0f);
  EXPECT_EQ(input.Touches()[0].Position.y, 450.0f);
  EXPECT_EQ(input.Touches()[1].FingerId, 1);

  // A move and a lift in one frame give a single Ended touch whose delta still covers the move:
  // 600 - 400 = 200.
  PushFinger(SDL_FINGERMOTION, 5, 0.75f, 0.25f);
  PushFinger(SDL_FINGERUP, 5, 0.75f, 0.25f);
  input.BeginFrame(kFrame);
  EXPECT_EQ(input.Touches()[0].Phase, TouchPhase::Ended);
  EXPECT_EQ(input.Touches()[0].Position.x, 600.0f);
  EXPECT_EQ(input.Touches()[0].DeltaPosition.x, 200.0f);
  EXPECT_EQ(input.Touches()[1].Phase, TouchPhase::Stationary);
}

// Scrolling lasts one frame and then reads 0. Without an accelerometer the device reports a fixed
// (0, 0, -1); with one, only the length is checked, and loosely, since the machine may not lie
// flat or still.
TEST_F(InputSdl, WheelAndAcceleration) {
  SDL_Event e;
  SDL_zero(e);
  e.type = SDL_MOUSEWHEEL;
  e.wheel.y = 2;
  e.wheel.preciseY = 2.0f;
  ASSERT_EQ(SDL_PushEvent(&e), 1);
  input.BeginFrame(kFrame);
  EXPECT_EQ(input.MouseScrollDelta().y, 2.0f);
  input.BeginFrame(kFrame);
  EXPECT_EQ(input.MouseScrollDelta().y, 0.0f);

  const Vector3 a = input.Acceleration();
  if (input.HasAccelerometer()) {
    EXPECT_NEAR(std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z), 1.0f, 0.5f);
  } else {
    EXPECT_EQ(a.x, 0.0f);
    EXPECT_EQ(a.y, 0.0f);
    EXPECT_EQ(a.z, -1.0f);
  }
}

// The quit event is queued ahead of the key, so the device must reach the key without taking the
// quit out.
TEST_F(InputSdl, OtherEventsAreLeftForTheApp) {
  SDL_Event quit;
  SDL_zero(quit);
  quit.type = SDL_QUIT;
  ASSERT_EQ(SDL_PushEvent(&quit), 1);
  PushKey(SDLK_q, true);
  input.BeginFrame(kFrame);
  EXPECT_TRUE(input.GetKeyDown(KeyCode::Q));
  SDL_Event left;
  // SDL_GETEVENT removes what it returns, so the quit event is also gone from the shared queue
  // before the next test.
  ASSERT_EQ(SDL_PeepEvents(&left, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT), 1);
  EXPECT_EQ(left.type, static_cast<Uint32>(SDL_QUIT));
}

}  // namespace
}  // namespace sv
