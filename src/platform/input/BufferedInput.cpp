/*
 * Collects device changes and presents them as one steady view per frame. A device calls
 * StartFrame, then the feeding methods, then FinishFrame; the order matters because waiting keys
 * must land ahead of new ones and the smoothed axes move by the keys as they finally stand.
 * Readers take edges from keys and buttons, while a named axis is the clamped sum of what was
 * written, the keyboard and the pad. Feed sends a recorded change through the same methods as the
 * hardware, and Tell passes changes on to the listener.
 */
#include "platform/input/BufferedInput.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Log.h"
#include "platform/input/CaseInsensitive.h"

namespace sv {
namespace {

struct KeyAxis {
  std::string_view name;
  KeyCode positive[2];
  KeyCode negative[2];
};

// The keyboard's own axes; index order is the order of smoothedKeyAxes.
constexpr KeyAxis kKeyAxes[] = {
    {"Horizontal_Extra", {KeyCode::D, KeyCode::RightArrow}, {KeyCode::A, KeyCode::LeftArrow}},
    {"Vertical_Extra", {KeyCode::W, KeyCode::UpArrow}, {KeyCode::S, KeyCode::DownArrow}},
};

float Clamp(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }

// Lands exactly on the target once it is within maxDelta, so the value never swings past it: from
// 0.9 towards 1 with 0.3 gives 1.
float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

float ApplyDeadZone(float value, float deadZone) {
  const float magnitude = std::fabs(value);
  if (magnitude <= deadZone) return 0.0f;
  const float scaled = std::min((magnitude - deadZone) / (1.0f - deadZone), 1.0f);
  return value < 0.0f ? -scaled : scaled;
}

// Code 0 is refused and the upper limit is the size of keys, so a code that passes is a usable
// index. ApplyKey and CanGoDownNow index without checking and rely on this.
bool ValidKey(KeyCode key) {
  const int code = static_cast<int>(key);
  return code > 0 && code < kKeyCodeLimit;
}

}  // namespace

bool BufferedInput::GetKey(KeyCode key) const {
  return ValidKey(key) && keys[static_cast<size_t>(key)].Held();
}
bool BufferedInput::GetKeyDown(KeyCode key) const {
  return ValidKey(key) && keys[static_cast<size_t>(key)].Down();
}
bool BufferedInput::GetKeyUp(KeyCode key) const {
  return ValidKey(key) && keys[static_cast<size_t>(key)].Up();
}

bool BufferedInput::AnyKey() const {
  return std::any_of(keys.begin(), keys.end(), [](const PressEdges& e) { return e.Held(); });
}
bool BufferedInput::AnyKeyDown() const {
  return std::any_of(keys.begin(), keys.end(), [](const PressEdges& e) { return e.Down(); });
}

const PressEdges* BufferedInput::ButtonEdges(std::string_view buttonName) const {
  const std::optional<PadButton> button = PadButtonFromName(buttonName);
  if (!button) {
    WarnOnce("pad button", buttonName);
    return nullptr;
  }
  return &buttons[static_cast<size_t>(*button)];
}

bool BufferedInput::GetButton(std::string_view buttonName) const {
  const PressEdges* e = ButtonEdges(buttonName);
  return e && e->Held();
}
bool BufferedInput::GetButtonDown(std::string_view buttonName) const {
  const PressEdges* e = ButtonEdges(buttonName);
  return e && e->Down();
}
bool BufferedInput::GetButtonUp(std::string_view buttonName) const {
  const PressEdges* e = ButtonEdges(buttonName);
  return e && e->Up();
}

// Either key of a pair is enough and both count once, so D with RightArrow gives 1, while D with A
// gives 1 - 1 = 0.
float BufferedInput::KeyAxisRaw(int keyAxis) const {
  const KeyAxis& axis = kKeyAxes[keyAxis];
  const auto held = [this](const KeyCode(&list)[2]) {
    return std::any_of(std::begin(list), std::end(list), [this](KeyCode k) { return GetKey(k); });
  };
  return (held(axis.positive) ? 1.0f : 0.0f) - (held(axis.negative) ? 1.0f : 0.0f);
}

// The dead zone is applied on reading, so padAxes keeps the hardware value that SetPadAxisValue
// compares the next reading with.
float BufferedInput::PadAxisReading(int padAxis) const {
  const bool trigger =
      padAxis == static_cast<int>(PadAxis::TriggerLeft) || padAxis == static_cast<int>(PadAxis::TriggerRight);
  return ApplyDeadZone(padAxes[static_cast<size_t>(padAxis)], trigger ? kTriggerDeadZone : kStickDeadZone);
}

float BufferedInput::WrittenValue(std::string_view axisName) const {
  for (const auto& [name, value] : written) {
    if (EqualsIgnoringCase(name, axisName)) return value;
  }
  return 0.0f;
}

// A name outside the named axes exists only once SetAxis has written it; before that it reads 0
// with a warning.
float BufferedInput::Combine(std::string_view axisName, bool smoothed) const {
  if (const std::optional<NamedAxis> named = NamedAxisFromName(axisName)) return Combine(*named, smoothed);
  const bool written = std::any_of(this->written.begin(), this->written.end(), [axisName](const auto& w) {
    return EqualsIgnoringCase(w.first, axisName);
  });
  if (!written) {
    WarnOnce("axis", axisName);
    return 0.0f;
  }
  return Clamp(WrittenValue(axisName), -1.0f, 1.0f);
}

float BufferedInput::Combine(NamedAxis axis, bool smoothed) const {
  float value = writtenNamed[static_cast<size_t>(axis)];
  // The keyboard's axes are the first two named ones, in the order of kKeyAxes.
  const int keyAxis = static_cast<int>(axis);
  if (keyAxis < static_cast<int>(std::size(kKeyAxes)))
    value += smoothed ? smoothedKeyAxes[static_cast<size_t>(keyAxis)] : KeyAxisRaw(keyAxis);
  if (const std::optional<PadAxis> pad = PadAxisOf(axis)) value += PadAxisReading(static_cast<int>(*pad));
  return Clamp(value, -1.0f, 1.0f);
}

float BufferedInput::GetAxis(std::string_view axisName) const { return Combine(axisName, true); }
float BufferedInput::GetAxisRaw(std::string_view axisName) const { return Combine(axisName, false); }

void BufferedInput::SetAxis(std::string_view axisName, float value) {
  const float clamped = std::isfinite(value) ? Clamp(value, -1.0f, 1.0f) : 0.0f;
  if (const std::optional<NamedAxis> named = NamedAxisFromName(axisName)) {
    writtenNamed[static_cast<size_t>(*named)] = clamped;
    return;
  }
  for (auto& [name, stored] : written) {
    if (EqualsIgnoringCase(name, axisName)) {
      stored = clamped;
      return;
    }
  }
  written.emplace_back(std::string(axisName), clamped);
}

// Readers may ask each frame, so a name is logged the first time only. The kind is part of the
// key, so one name can be reported both as a pad button and as an axis.
void BufferedInput::WarnOnce(std::string_view what, std::string_view name) const {
  std::string key = std::string(what) + ":" + std::string(name);
  if (std::find(warned.begin(), warned.end(), key) != warned.end()) return;
  warned.push_back(std::move(key));
  Log::Warning("input: unknown " + std::string(what) + " '" + std::string(name) + "' reads as 0");
}

void BufferedInput::StartFrame() {
  // The old edges must end first: ApplyWaitingKeys lets a press land only on a settled key.
  for (PressEdges& e : keys) e.NextFrame();
  ApplyWaitingKeys();
  for (PressEdges& e : buttons) e.NextFrame();
  for (PressEdges& e : mouseButtons) e.NextFrame();
  tracker.BeginFrame();
  scroll = Vector2::zero();
}

void BufferedInput::FinishFrame(float unscaledDeltaTime) {
  const float dt = std::isfinite(unscaledDeltaTime) ? std::max(unscaledDeltaTime, 0.0f) : 0.0f;
  for (size_t i = 0; i < std::size(kKeyAxes); ++i) {
    float& value = smoothedKeyAxes[i];
    const float target = KeyAxisRaw(static_cast<int>(i));
    // At 3 units a second and a step of 0.1 s, holding D goes 0, 0.3, 0.6; switching to A then
    // gives 0 - 0.3 = -0.3 in that same frame. Opposite keys held together have target 0 and take
    // the else branch.
    if (target != 0.0f) {
      // Reversing direction starts from the centre rather than gliding back through it.
      if (value != 0.0f && (value > 0.0f) != (target > 0.0f)) value = 0.0f;
      value = MoveTowards(value, target, kKeyAxisSensitivity * dt);
    } else {
      value = MoveTowards(value, 0.0f, kKeyAxisGravity * dt);
    }
  }
}

void BufferedInput::KeyPressed(KeyCode key) {
  if (!ValidKey(key)) return;
  // Told on arrival, even if the key then waits, so a replay meets the changes in the order the
  // hardware gave them.
  Tell(DeviceChange::Kind::KeyDown, 0, static_cast<int64_t>(key));
  // With A and then B tapped in one frame, A lands and B's press and release wait; the next
  // StartFrame lands B if its key is settled. Once 32 changes wait, a press goes straight through.
  if (!CanGoDownNow(key) && waitingKeys.size() < kMaxWaitingKeyChanges) {
    waitingKeys.push_back({key, true});
    return;
  }
  ApplyKey(key, true);
}

void BufferedInput::KeyReleased(KeyCode key) {
  if (!ValidKey(key)) return;
  Tell(DeviceChange::Kind::KeyUp, 0, static_cast<int64_t>(key));
  // Behind a waiting press, a release waits too, or it would overtake that press.
  if (!waitingKeys.empty() && waitingKeys.size() < kMaxWaitingKeyChanges) {
    waitingKeys.push_back({key, false});
    return;
  }
  ApplyKey(key, false);
}

// With keysInOrder off this is true for any key, so no press waits and the queue stays empty.
bool BufferedInput::CanGoDownNow(KeyCode key) const {
  return !keysInOrder || (!keyWentDown && waitingKeys.empty() && keys[static_cast<size_t>(key)].Settled());
}

void BufferedInput::ApplyKey(KeyCode key, bool pressed) {
  keys[static_cast<size_t>(key)].Set(pressed);
  if (pressed) keyWentDown = true;
}

void BufferedInput::ApplyWaitingKeys() {
  keyWentDown = false;
  while (!waitingKeys.empty()) {
    // Copied before pop_front destroys the element. The front stays in place if it must wait, so
    // what is behind it cannot overtake.
    const KeyChange change = waitingKeys.front();
    // A press waits until its key is free to go down at once: then it is the only one this frame.
    if (change.pressed && (keyWentDown || !keys[static_cast<size_t>(change.key)].Settled())) return;
    waitingKeys.pop_front();
    ApplyKey(change.key, change.pressed);
  }
}

void BufferedInput::ReleaseAllKeys() {
  // Cleared first, or a waiting press would go down in a later frame after everything was
  // released.
  waitingKeys.clear();
  for (int code = 1; code < kKeyCodeLimit; ++code) ApplyKey(static_cast<KeyCode>(code), false);
}

bool BufferedInput::GetMouseButton(MouseButton button) const {
  return mouseButtons[static_cast<size_t>(button)].Held();
}

void BufferedInput::MouseButtonChanged(MouseButton button, bool pressed) {
  Tell(pressed ? DeviceChange::Kind::MouseButtonDown : DeviceChange::Kind::MouseButtonUp, 0,
       static_cast<int64_t>(button));
  mouseButtons[static_cast<size_t>(button)].Set(pressed);
}

void BufferedInput::ButtonPressed(PadButton button) { SyncButton(button, true); }
void BufferedInput::ButtonReleased(PadButton button) { SyncButton(button, false); }

void BufferedInput::SyncButton(PadButton button, bool held) {
  PressEdges& edges = buttons[static_cast<size_t>(button)];
  // A pad snapshot can repeat the same state, so the listener is told only when the request
  // differs from how the button reads.
  if (edges.Held() != held)
    Tell(held ? DeviceChange::Kind::ButtonDown : DeviceChange::Kind::ButtonUp, 0, static_cast<int64_t>(button));
  edges.Set(held);
}

bool BufferedInput::IsButtonHeld(PadButton button) const {
  return buttons[static_cast<size_t>(button)].Held();
}

void BufferedInput::SetPadAxisValue(PadAxis axis, float value) {
  float& reading = padAxes[static_cast<size_t>(axis)];
  // Compared after clamping, so 1.2 followed by 1.5 counts as one change to 1. A NaN becomes 0,
  // since NaN is unequal even to itself and would be reported on each call.
  const float next = std::isfinite(value) ? Clamp(value, -1.0f, 1.0f) : 0.0f;
  if (next == reading) return;
  reading = next;
  Tell(DeviceChange::Kind::PadAxis, 0, static_cast<int64_t>(axis), Vector3(next, 0.0f, 0.0f));
}

void BufferedInput::FingerDown(TouchTracker::Source source, Vector2 position) {
  tracker.Down(source, position);
  Tell(DeviceChange::Kind::TouchDown, source.device, source.finger, Vector3(position.x, position.y, 0.0f));
}

void BufferedInput::FingerMoved(TouchTracker::Source source, Vector2 position) {
  tracker.Move(source, position);
  Tell(DeviceChange::Kind::TouchMove, source.device, source.finger, Vector3(position.x, position.y, 0.0f));
}

void BufferedInput::FingerUp(TouchTracker::Source source, Vector2 position) {
  tracker.Up(source, position);
  Tell(DeviceChange::Kind::TouchUp, source.device, source.finger, Vector3(position.x, position.y, 0.0f));
}

void BufferedInput::AllFingersUp() {
  tracker.UpAll();
  Tell(DeviceChange::Kind::TouchUpAll, 0, 0);
}

void BufferedInput::AddScroll(Vector2 notches) {
  // Several wheel events in a frame add up, 1 and then 2 giving 3; the listener gets the single
  // steps, so feeding them again gives the same sum.
  scroll += notches;
  Tell(DeviceChange::Kind::Scroll, 0, 0, Vector3(notches.x, notches.y, 0.0f));
}

void BufferedInput::SetAccelerationValue(Vector3 value) {
  if (value == acceleration) return;
  acceleration = value;
  Tell(DeviceChange::Kind::Acceleration, 0, 0, value);
}

void BufferedInput::SetJoystickNameList(std::vector<std::string> names) {
  if (names == joystickNames) return;
  joystickNames = std::move(names);
  if (!listener) return;
  DeviceChange change;
  change.kind = DeviceChange::Kind::Joysticks;
  // names has been moved from, so the copy comes from the member. Tell carries no names, which is
  // why the change is built here.
  change.Names = joystickNames;
  listener->ChangeFed(change);
}

void BufferedInput::Tell(DeviceChange::Kind kind, int64_t device, int64_t code, Vector3 value) {
  if (!listener) return;
  DeviceChange change;
  change.kind = kind;
  change.Device = device;
  change.Code = code;
  change.Value = value;
  listener->ChangeFed(change);
}

void BufferedInput::Feed(const DeviceChange& c) {
  using Kind = DeviceChange::Kind;
  const Vector2 at(c.Value.x, c.Value.y);
  const TouchTracker::Source source{c.Device, c.Code};
  // Codes come from a file: anything out of range is dropped rather than trusted.
  const auto button = [&](bool held) {
    if (c.Code >= 0 && c.Code < kPadButtonCount) SyncButton(static_cast<PadButton>(c.Code), held);
  };
  switch (c.kind) {
    case Kind::KeyDown:
      // The 64-bit Code is checked before the cast, since ValidKey sees only an int: 4294967301
      // (2^32 + 5) could otherwise pass as key 5.
      if (c.Code > 0 && c.Code < kKeyCodeLimit) KeyPressed(static_cast<KeyCode>(c.Code));
      break;
    case Kind::KeyUp:
      if (c.Code > 0 && c.Code < kKeyCodeLimit) KeyReleased(static_cast<KeyCode>(c.Code));
      break;
    case Kind::ButtonDown: button(true); break;
    case Kind::ButtonUp: button(false); break;
    case Kind::PadAxis:
      if (c.Code >= 0 && c.Code < kPadAxisCount) SetPadAxisValue(static_cast<PadAxis>(c.Code), c.Value.x);
      break;
    case Kind::TouchDown: FingerDown(source, at); break;
    case Kind::TouchMove: FingerMoved(source, at); break;
    case Kind::TouchUp: FingerUp(source, at); break;
    case Kind::TouchUpAll: AllFingersUp(); break;
    case Kind::Scroll: AddScroll(at); break;
    case Kind::Acceleration: SetAccelerationValue(c.Value); break;
    case Kind::Joysticks: SetJoystickNameList(c.Names); break;
    case Kind::MouseButtonDown:
    case Kind::MouseButtonUp:
      if (c.Code >= 0 && c.Code < kMouseButtonCount)
        MouseButtonChanged(static_cast<MouseButton>(c.Code), c.kind == Kind::MouseButtonDown);
      break;
  }
}

}  // namespace sv
