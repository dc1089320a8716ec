#pragma once
// The frame bookkeeping every input device shares: key and pad-button edges, the named axes with their
// smoothing, touches, scroll, acceleration and device names. A device feeds it between StartFrame and
// FinishFrame inside its BeginFrame; readers only ever see the state of the finished frame.

#include <array>
#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/input/DeviceChange.h"
#include "platform/input/InputDevice.h"
#include "platform/input/PadControls.h"
#include "platform/input/PressEdges.h"
#include "platform/input/TouchTracker.h"

namespace sv {

class BufferedInput : public InputDevice {
 public:
  /// Key-driven axes move toward a held key's value at this rate (units per second); opposite keys snap
  /// the value through 0 at once.
  static constexpr float kKeyAxisSensitivity = 3.0f;
  /// Key-driven axes fall back to 0 at this rate (units per second) once the keys are released.
  static constexpr float kKeyAxisGravity = 3.0f;
  /// Stick readings at or below this magnitude read 0; the rest is rescaled so full tilt is still 1.
  static constexpr float kStickDeadZone = 0.15f;
  /// The same for triggers (0..1).
  static constexpr float kTriggerDeadZone = 0.05f;

  bool GetKey(KeyCode key) const override;
  bool GetKeyDown(KeyCode key) const override;
  bool GetKeyUp(KeyCode key) const override;
  bool AnyKey() const override;
  bool AnyKeyDown() const override;
  const std::vector<Touch>& Touches() const override { return tracker.Touches(); }
  Vector2 MouseScrollDelta() const override { return scroll; }
  bool GetMouseButton(MouseButton button) const override;
  Vector3 Acceleration() const override { return acceleration; }
  std::vector<std::string> GetJoystickNames() const override { return joystickNames; }
  bool GetButton(std::string_view buttonName) const override;
  bool GetButtonDown(std::string_view buttonName) const override;
  bool GetButtonUp(std::string_view buttonName) const override;
  float GetAxis(std::string_view axisName) const override;
  float GetAxisRaw(std::string_view axisName) const override;
  void SetAxis(std::string_view axisName, float value) override;
  bool GetButton(PadButton button) const override { return buttons[static_cast<size_t>(button)].Held(); }
  float GetAxis(NamedAxis axis) const override { return Combine(axis, true); }
  float GetAxisRaw(NamedAxis axis) const override { return Combine(axis, false); }

  /// Tells `listener` of every change this device takes from now on (nullptr: nobody). Levels that do
  /// not change (a pad axis or the tilt read again as it was) are not told. The listener must outlive
  /// the device or be removed first.
  void SetListener(DeviceChangeListener* listener) { this->listener = listener; }

 protected:
  BufferedInput() = default;

  /// Ends the previous frame's edges, ages the touches and clears the scroll.
  void StartFrame();
  /// Moves the smoothed axes on by `unscaledDeltaTime` seconds toward what the keys now say.
  void FinishFrame(float unscaledDeltaTime);

  /// Key and button changes as the hardware reports them; each lands as PressEdges describes (at most one
  /// change per frame, the rest in the frames after).
  void KeyPressed(KeyCode key);
  void KeyReleased(KeyCode key);
  void ReleaseAllKeys();
  /// A keyboard's keys keep their order among themselves: at most one key goes down in a frame, so
  /// "right, right, return" typed within one frame is read as typed, not with the return beside the
  /// first right. For hardware; a scripted keyboard's presses land at once.
  void KeepKeysInOrder() { keysInOrder = true; }
  void MouseButtonChanged(MouseButton button, bool pressed);
  void ButtonPressed(PadButton button);
  void ButtonReleased(PadButton button);
  /// Brings a button to the held state a pad snapshot shows, unless it is already heading there.
  void SyncButton(PadButton button, bool held);
  bool IsButtonHeld(PadButton button) const;
  /// The hardware reading of a pad axis before the dead zone (sticks −1..1, triggers 0..1).
  void SetPadAxisValue(PadAxis axis, float value);
  void FingerDown(TouchTracker::Source source, Vector2 position);
  void FingerMoved(TouchTracker::Source source, Vector2 position);
  void FingerUp(TouchTracker::Source source, Vector2 position);
  void AllFingersUp();
  void AddScroll(Vector2 notches);
  void SetAccelerationValue(Vector3 value);
  void SetJoystickNameList(std::vector<std::string> names);
  /// Takes one change as if the hardware had reported it.
  void Feed(const DeviceChange& change);

 private:
  float KeyAxisRaw(int keyAxis) const;
  float PadAxisReading(int padAxis) const;
  float WrittenValue(std::string_view axisName) const;
  float Combine(std::string_view axisName, bool smoothed) const;
  float Combine(NamedAxis axis, bool smoothed) const;
  const PressEdges* ButtonEdges(std::string_view buttonName) const;
  void WarnOnce(std::string_view what, std::string_view name) const;
  void Tell(DeviceChange::Kind kind, int64_t device, int64_t code, Vector3 value = {});

  bool CanGoDownNow(KeyCode key) const;
  void ApplyKey(KeyCode key, bool pressed);
  void ApplyWaitingKeys();

  struct KeyChange {
    KeyCode key;
    bool pressed;
  };
  /// Past this many waiting key changes, the rest land at once as before (a stuck or flooding keyboard
  /// must not hold the keys back for long).
  static constexpr size_t kMaxWaitingKeyChanges = 32;

  std::array<PressEdges, kKeyCodeLimit> keys{};
  std::deque<KeyChange> waitingKeys;
  bool keyWentDown = false;  ///< a key press landed in this frame
  bool keysInOrder = false;
  std::array<PressEdges, kPadButtonCount> buttons{};
  std::array<PressEdges, kMouseButtonCount> mouseButtons{};
  std::array<float, kPadAxisCount> padAxes{};
  std::array<float, 2> smoothedKeyAxes{};
  /// What SetAxis wrote on the named axes, and on any other name.
  std::array<float, kNamedAxisCount> writtenNamed{};
  std::vector<std::pair<std::string, float>> written;
  TouchTracker tracker;
  Vector2 scroll;
  Vector3 acceleration{0.0f, 0.0f, -1.0f};
  std::vector<std::string> joystickNames;
  mutable std::vector<std::string> warned;
  DeviceChangeListener* listener = nullptr;
};

}  // namespace sv
