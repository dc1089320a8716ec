#pragma once
// What the game's input manager reads: keys, touches, acceleration, connected game devices, pad buttons
// and named axes. Every implementation holds one frame's view: changes land at BeginFrame, so all readers
// in a frame see the same values, and "down"/"up" are true for exactly the one frame after the change.
// A key or button changes at most once a frame, so a press released within the frame it arrived in still
// reads held (and down) for that frame and up in the next: no tap is lost to a reader of the held state.

#include <string>
#include <string_view>
#include <vector>

#include "platform/input/KeyCode.h"
#include "platform/input/NamedAxis.h"
#include "platform/input/PadControls.h"
#include "platform/input/Touch.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace sv {

/// The mouse's buttons other than its left one, which is finger 0 among the touches.
enum class MouseButton : int { Right = 0, Middle = 1 };
inline constexpr int kMouseButtonCount = 2;

class InputDevice {
 public:
  virtual ~InputDevice() = default;

  /// Starts a frame: last frame's edges end, everything that happened since lands, smoothed axes move on.
  /// Called once per frame by the frame loop's input poll, before any reader. `unscaledDeltaTime` in
  /// seconds (real time, not scaled); negative values count as 0.
  virtual void BeginFrame(float unscaledDeltaTime) = 0;

  /// Keys: held now; went down in this frame; went up in this frame. Unknown codes read false.
  virtual bool GetKey(KeyCode key) const = 0;
  virtual bool GetKeyDown(KeyCode key) const = 0;
  virtual bool GetKeyUp(KeyCode key) const = 0;
  /// True while any key is held / when any key went down this frame.
  virtual bool AnyKey() const = 0;
  virtual bool AnyKeyDown() const = 0;

  /// Fingers on the screen this frame, in the order they went down (including ones that ended this frame).
  virtual const std::vector<Touch>& Touches() const = 0;
  int TouchCount() const { return static_cast<int>(Touches().size()); }

  /// Mouse wheel movement during this frame in notches (y positive away from the user).
  virtual Vector2 MouseScrollDelta() const = 0;
  /// A mouse button held now, with the same one-change-a-frame rule as keys.
  virtual bool GetMouseButton(MouseButton button) const = 0;

  /// Device acceleration in units of gravity, phone axes (x right, y towards the top of the screen, z out of
  /// the screen). Gravity reads as pointing down, so a device lying flat face up reads (0, 0, −1); a device
  /// without a sensor reads exactly that neutral pose every frame.
  virtual Vector3 Acceleration() const = 0;
  /// True when the machine has a tilt sensor behind Acceleration (a desktop usually has none).
  virtual bool HasAccelerometer() const = 0;

  /// Names of the connected game devices in the platform's order (empty names included).
  virtual std::vector<std::string> GetJoystickNames() const = 0;

  /// Pad buttons by mapping name ("a", "b", "x", "y", "back", "start", "leftshoulder", "dpup", ...), over
  /// every connected pad: held now; went down this frame; went up this frame. Unknown names read false.
  virtual bool GetButton(std::string_view buttonName) const = 0;
  virtual bool GetButtonDown(std::string_view buttonName) const = 0;
  virtual bool GetButtonUp(std::string_view buttonName) const = 0;

  /// Named axes in −1..1: "Vertical_Extra" and "Horizontal_Extra" (W/S/A/D and the arrow keys), the
  /// touch axes "Vertical_TouchInput", "Horizontal_TouchInput", "Lean_TouchInput" and "Acceleration"
  /// (0 unless written), and the pad axes "leftx", "lefty", "rightx", "righty", "lefttrigger",
  /// "righttrigger" (dead zone applied). GetAxis smooths key-driven axes over time; GetAxisRaw does not.
  /// Unknown names read 0.
  virtual float GetAxis(std::string_view axisName) const = 0;
  virtual float GetAxisRaw(std::string_view axisName) const = 0;

  /// Writes a value on a named axis (any name); it is added to what the hardware gives that axis, both
  /// raw and smoothed, from this call on, until written again. Clamped to −1..1.
  virtual void SetAxis(std::string_view axisName, float value) = 0;

  /// The same readings by id, for names resolved once: a pad button held now over every pad; a named
  /// axis smoothed / raw, with what was written on it.
  virtual bool GetButton(PadButton button) const = 0;
  virtual float GetAxis(NamedAxis axis) const = 0;
  virtual float GetAxisRaw(NamedAxis axis) const = 0;
};

}  // namespace sv
