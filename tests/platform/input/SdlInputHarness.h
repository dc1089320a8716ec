#pragma once
// Plays the keyboard, the mouse and a game pad the way a person does, into a real SdlInput: keys and mouse
// go onto SDL's own event queue (SDL_PushEvent) with the window of a real, offscreen SDL window, and the
// pad is made by SDL's virtual joystick driver and read through SDL's game-controller mapping. So a test
// runs the whole input path of the game, headless, not only the scripted device.
//
// Everything pushed lands at the device's next BeginFrame, as real events do. No SDL type shows here, so
// tests of the assembled game can use it as it is.

#include <cstdint>
#include <memory>

#include "platform/input/KeyCode.h"
#include "platform/input/PadControls.h"
#include "platform/input/SdlInput.h"
#include "platform/math/Vector2.h"

namespace sv::test {

class SdlInputHarness {
 public:
  /// A pad by its reported name and USB ids, which decide SDL's mapping and family.
  struct PadModel {
    const char* name;
    std::uint16_t vendor;
    std::uint16_t product;
  };
  static constexpr PadModel kXbox360Pad{"Xbox 360 Controller", 0x045e, 0x028e};

  enum class MouseButton { Left, Middle, Right };

  /// Opens an offscreen window of `width` × `height` pixels (SDL's video is started on the offscreen
  /// driver when nothing has started it yet) and the SDL device.
  explicit SdlInputHarness(int width = 1280, int height = 720);
  ~SdlInputHarness();
  SdlInputHarness(const SdlInputHarness&) = delete;
  SdlInputHarness& operator=(const SdlInputHarness&) = delete;

  SdlInput& Device() { return *device; }
  /// False when SDL's input or the window would not start (the reason is in the test output).
  bool IsReady() const;

  /// Keyboard. TapKey pushes the press and the release together: one instant tap, as `xdotool key` gives.
  void KeyDown(KeyCode key);
  void KeyUp(KeyCode key);
  void TapKey(KeyCode key);

  /// Mouse, at pixels from the window's bottom-left corner with y up (the game's screen convention).
  /// Click pushes the press and the release together.
  void MouseMove(Vector2 at);
  void MouseDown(Vector2 at, MouseButton button = MouseButton::Left);
  void MouseUp(Vector2 at, MouseButton button = MouseButton::Left);
  void Click(Vector2 at, MouseButton button = MouseButton::Left);
  /// Wheel notches, positive away from the user.
  void Wheel(float notches);

  /// Game pad. Button and axis changes reach SDL's queue at once (the harness pumps SDL's joystick
  /// update), so TapPadButton is a press and release that both fall before the next frame.
  void AttachPad(PadModel model = kXbox360Pad);
  void DetachPad();
  bool HasPad() const;
  void SetPadButton(PadButton button, bool down);
  void TapPadButton(PadButton button);
  /// Sticks −1..1 (y down), triggers 0..1, as the hardware reports them before the dead zone.
  void SetPadAxis(PadAxis axis, float value);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl;
  std::unique_ptr<SdlInput> device;
};

}  // namespace sv::test
