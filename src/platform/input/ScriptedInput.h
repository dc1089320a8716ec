#pragma once
// An input device driven by code: tests and the autopilot press keys and pad buttons, put fingers down,
// name the connected devices and tilt the device. Presses, releases, touches and scrolling are queued and
// land at the next BeginFrame, exactly as hardware events do; levels (axes written with SetAxis, pad axes,
// device names, acceleration) take effect at once.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/BufferedInput.h"

namespace sv {

class ScriptedInput : public BufferedInput {
 public:
  ScriptedInput() = default;

  void BeginFrame(float unscaledDeltaTime) override;

  void PressKey(KeyCode key);
  void ReleaseKey(KeyCode key);
  /// Press and release within one frame, as a quick tap arrives: the key reads held and down in the next
  /// frame and up in the one after.
  void TapKey(KeyCode key);

  void PressButton(PadButton button);
  void ReleaseButton(PadButton button);
  /// By mapping name ("a", "dpup", ...); false (and nothing queued) for an unknown name.
  bool PressButton(std::string_view buttonName);
  bool ReleaseButton(std::string_view buttonName);
  /// Press and release within one frame, like TapKey.
  void TapButton(PadButton button);

  /// A hardware pad-axis reading (sticks −1..1, triggers 0..1), before the dead zone.
  void SetPadAxis(PadAxis axis, float value) { SetPadAxisValue(axis, value); }

  /// Fingers by a caller-chosen id; positions in pixels from the bottom-left corner, y up.
  void TouchDown(int64_t id, Vector2 position);
  void TouchMove(int64_t id, Vector2 position);
  void TouchUp(int64_t id, Vector2 position);
  /// Down and up within one frame, as a mouse click arrives: Began in the next frame, Ended in the one after.
  void Tap(int64_t id, Vector2 position);

  void Scroll(Vector2 notches);
  void PressMouseButton(MouseButton button);
  void ReleaseMouseButton(MouseButton button);
  void SetJoystickNames(std::vector<std::string> names) { SetJoystickNameList(std::move(names)); }
  void SetAcceleration(Vector3 value) { SetAccelerationValue(value); }
  /// A scripted device can be tilted, so it counts as having a sensor unless told otherwise.
  bool HasAccelerometer() const override { return hasAccelerometer; }
  void SetHasAccelerometer(bool value) { hasAccelerometer = value; }

 private:
  static constexpr int64_t kScriptedTouchDevice = 1;
  std::vector<std::function<void()>> pending;
  bool hasAccelerometer = true;
};

}  // namespace sv
