#include "input/InputManager.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/InputDevice.h"
#include "platform/math/Mathf.h"
#include "platform/services/DeviceServices.h"
#include "screens/MessagePopupManager.h"
#include "screens/ScreenManager.h"
#include "state/GameState.h"

namespace sv {

InputManager* InputManager::Instance = nullptr;

namespace {

constexpr std::string_view kVerticalExtra = "Vertical_Extra";
constexpr std::string_view kHorizontalExtra = "Horizontal_Extra";
constexpr std::string_view kVerticalTouch = "Vertical_TouchInput";
constexpr std::string_view kHorizontalTouch = "Horizontal_TouchInput";
constexpr std::string_view kLeanTouch = "Lean_TouchInput";

bool IsZero(float v) { return Mathf::Approximately(v, 0.0f); }

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool Contains(std::string_view haystack, std::string_view needle) {
  return haystack.find(needle) != std::string_view::npos;
}

// Pressed-once bookkeeping: true only when the state flips to pressed.
bool Edge(bool pressed, bool& last) {
  if (pressed == last) return false;
  last = pressed;
  return pressed;
}

// Two opposite pad buttons: equal values give that value (both held reads +1); otherwise the negative
// one wins while held, then the positive one.
float PairValue(float negative, float positive) {
  if (negative == positive) return negative;
  if (negative > 0.0f) return -negative;
  if (positive > 0.0f) return positive;
  return 0.0f;
}

}  // namespace

const std::vector<std::string_view>& InputManager::ControlNames() {
  static const std::vector<std::string_view> names = {"btn_start",
                                                      "btn_select",
                                                      "btn_top",
                                                      "btn_right",
                                                      "btn_bottom",
                                                      "btn_left",
                                                      "left_bumper",
                                                      "right_bumper",
                                                      "left_trigger",
                                                      "right_trigger",
                                                      "dpad_up",
                                                      "dpad_down",
                                                      "dpad_left",
                                                      "dpad_right",
                                                      "left_analog_horizontal",
                                                      "left_analog_vertical",
                                                      "right_analog_horizontal",
                                                      "right_analog_vertical"};
  return names;
}

void InputManager::Awake() {
  if (Instance == nullptr) Instance = this;
}

void InputManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

InputDevice& InputManager::Device() { return Input::Current(); }

void InputManager::Update() {
  InputDevice& device = Device();
  if (device.GetKeyDown(KeyCode::H)) ShowKeyboardControlHelpPopup();
  controllerInputCache.clear();
  DetectControllers();
  CheckTelevisionWarning(device.GetJoystickNames().empty());
  SwitchMode();
}

void InputManager::DetectControllers() {
  std::vector<std::string> names = Device().GetJoystickNames();
  if (names.size() != connectedControllers.size()) RefreshControllers();

  // A refresh during the pass rebuilds the list from these same names; the pass then starts over, so the
  // main controller of an unchanged first device is never dropped for a frame because a later one changed.
  bool restart = true;
  while (restart) {
    restart = false;
    isControllerAvailable = false;
    bool taken = false;
    for (size_t i = 0; i < connectedControllers.size() && i < names.size(); ++i) {
      const std::string name = Lower(names[i]);
      if (name != connectedControllers[i].RefName) {
        RefreshControllers();
        restart = true;
        break;
      }
      if (!name.empty() && !taken) {
        mainController = connectedControllers[i];
        isControllerAvailable = true;
        taken = true;
      }
    }
  }
}

void InputManager::CheckTelevisionWarning(bool noDevices) {
  if (!noDevices || hasGaveControllerWarning) return;
  if (!GameState::For(GetScene()).IsAndroidTVBuild) return;
  hasGaveControllerWarning = true;
  ShowPopup(
      "No Input Device Connected!",
      "This is the android TV version of this game!\nPlease connect a controller or android remote to be "
      "used as an input device!");
  const std::string text =
      "Logged " + std::to_string(Mathf::RoundToInt(static_cast<float>(Time::RealtimeSinceStartup()))) +
      " seconds after app start!";
  Analytics::Event("TV Build No Input Devices", {{"text", text}});
}

void InputManager::SwitchMode() {
  const bool touching = Device().TouchCount() > 0;
  if (isControllerAvailable && isControllerActive) {
    if (touching) SetControllerActiveState(false);
  } else if (isControllerAvailable) {
    if (IsControllerInUse() && !touching) SetControllerActiveState(true);
  } else if (isControllerActive) {
    SetControllerActiveState(false);
  }
}

void InputManager::RefreshControllers() {
  connectedControllers.clear();
  mainController = ControllerData{};
  isControllerAvailable = false;
  bool keyboardListed = false;
  for (const std::string& reported : Device().GetJoystickNames()) {
    const std::string name = Lower(reported);
    connectedControllers.push_back({GetControllerType(name), name, IsControllerDS3(name)});
    if (Contains(name, "keyboard")) keyboardListed = true;
  }
  if (keyboardListed) ShowKeyboardControlHelpPopup();
}

void InputManager::SetControllerActiveState(bool IsActive) {
  isControllerActive = IsActive;
  if (IsActive) {
    ShowToast("Now using " + mainController.RefName + " for game input!");
    ControllerActiveChanged.Invoke(true);
    // The pad answers an open control question.
    ScreenManager* screens = ScreenManager::Instance;
    if (screens && screens->IsScreenActive(ScreenManager::ScreenType::ControlSelect))
      screens->SetScreen(ScreenManager::ScreenType::Ingame, true);
    return;
  }
  ShowToast(isControllerAvailable ? "Now using touch for game input!"
                                  : "Controller disconnected! Now using touch for game input!");
  ControllerActiveChanged.Invoke(false);
}

bool InputManager::IsControllerInUse() {
  if (GameState::For(GetScene()).IsAndroidTVBuild) return true;
  for (const ButtonMapping& mapping : ButtonMap) {
    const std::string_view name = mapping.RefName;
    if (Contains(name, "trigger") || name == "btn_select" || name == "btn_start") continue;
    if (!IsZero(GetControllerInputValue(name))) return true;
  }
  return false;
}

InputManager::ButtonMapType InputManager::GetControllerType(std::string_view name) {
  const std::string n = Lower(name);
  for (std::string_view s : {"xbox", "x-box", "onlive", "nvidia", "madcatz gamepad"})
    if (Contains(n, s)) return ButtonMapType::Xbox;
  for (std::string_view s : {"playstation", "motioninjoy"})
    if (Contains(n, s)) return ButtonMapType::Sony;
  if (Contains(n, "amazon")) return ButtonMapType::Amazon;
  if (Contains(n, "keyboard")) return ButtonMapType::Keyboard;
  return ButtonMapType::Default;
}

bool InputManager::IsControllerDS3(std::string_view name) {
  const std::string n = Lower(name);
  return Contains(n, "playstation3") || Contains(n, "motioninjoy") || Contains(n, "playstation(r)3");
}

ButtonMapColumn InputManager::ActiveColumn() const {
  if (!isControllerAvailable) return ButtonMapColumn::Keyboard;
  switch (mainController.Type) {
    case ButtonMapType::Xbox: return ButtonMapColumn::Xbox;
    case ButtonMapType::Sony: return mainController.IsDS3 ? ButtonMapColumn::Sony_DS3 : ButtonMapColumn::Sony;
    case ButtonMapType::Amazon: return ButtonMapColumn::Amazon;
    case ButtonMapType::Keyboard:
    case ButtonMapType::Default: break;
  }
  return ButtonMapColumn::Default;
}

const ButtonMapping* InputManager::FindMapping(std::string_view name) const {
  for (const ButtonMapping& mapping : ButtonMap)
    if (mapping.RefName == name) return &mapping;
  return nullptr;
}

std::vector<MappedKey> InputManager::GetButtonKeyNames(std::string_view ButtonName) const {
  const ButtonMapping* mapping = FindMapping(ButtonName);
  return mapping ? mapping->KeysOf(ActiveColumn()) : std::vector<MappedKey>{};
}

std::vector<std::string> InputManager::GetButtonAxisNames(std::string_view ButtonName) const {
  const ButtonMapping* mapping = FindMapping(ButtonName);
  return mapping ? mapping->AxesOf(ActiveColumn()) : std::vector<std::string>{};
}

InputManager::InputType InputManager::GetButtonInputType(std::string_view ButtonName) const {
  const ButtonMapping* mapping = FindMapping(ButtonName);
  return mapping ? mapping->TypeOf(ActiveColumn()) : InputType::Key;
}

float InputManager::GetControllerInputValue(std::string_view ButtonName) {
  if (auto it = controllerInputCache.find(ButtonName); it != controllerInputCache.end()) return it->second;
  float value = 0.0f;
  if (const ButtonMapping* mapping = FindMapping(ButtonName)) {
    const ButtonMapColumn column = ActiveColumn();
    InputDevice& device = Device();
    float best = -std::numeric_limits<float>::infinity();
    bool any = false;
    if (mapping->TypeOf(column) == InputType::Key) {
      for (const MappedKey& key : mapping->KeysOf(column)) {
        const bool held =
            key.IsPadButton ? device.GetButton(PadButtonName(key.Button)) : device.GetKey(key.Key);
        best = std::max(best, held ? 1.0f : 0.0f);
        any = true;
      }
    } else {
      for (const std::string& axis : mapping->AxesOf(column)) {
        best = std::max(best, GetAxis(axis));
        any = true;
      }
    }
    value = any ? best : 0.0f;
  }
  controllerInputCache.emplace(std::string(ButtonName), value);
  return value;
}

float InputManager::TouchExtraPart(MovementType Type, std::string_view extraAxis,
                                   std::string_view touchAxis) const {
  switch (Type) {
    case MovementType::Rotation: return GetAxis(extraAxis);
    case MovementType::Movement: return GetAxis(touchAxis);
    case MovementType::Both: return Mathf::Clamp(GetAxis(touchAxis) + GetAxis(extraAxis), -1.0f, 1.0f);
  }
  return 0.0f;
}

float InputManager::GetAcceleration(MovementType Type) {
  float forward = 0.0f;
  float backward = 0.0f;
  if (Type != MovementType::Rotation) {
    forward =
        Mathf::Clamp01(std::max({GetControllerInputValue("right_trigger"),
                                 GetControllerInputValue("btn_bottom"), GetControllerInputValue("dpad_up")}));
    backward =
        Mathf::Clamp01(std::max({GetControllerInputValue("left_trigger"), GetControllerInputValue("btn_left"),
                                 GetControllerInputValue("dpad_down")}));
  }
  const float t = TouchExtraPart(Type, kVerticalExtra, kVerticalTouch);
  VerticalInputValue = t;
  if (BlockAcceleration) {
    BlockAcceleration = false;
    return 0.0f;
  }
  return !IsZero(t) ? t : forward - backward;
}

float InputManager::GetHorizontalTurn(MovementType Type) {
  float c = 0.0f;
  if (Type != MovementType::Rotation) {
    c = GetControllerInputValue("left_analog_horizontal");
    const float l = GetControllerInputValue("dpad_left");
    const float r = GetControllerInputValue("dpad_right");
    c += PairValue(l, r);
  }
  const float t = TouchExtraPart(Type, kHorizontalExtra, kHorizontalTouch);
  HorizontalInputValue = t;
  return !IsZero(t) ? t : c;
}

float InputManager::GetWheelie() {
  const float t = GetAxis(kLeanTouch);
  return !IsZero(t) ? t : GetControllerInputValue("left_analog_vertical");
}

float InputManager::GetHandbrake() { return GetControllerInputValue("left_bumper"); }

float InputManager::GetNitro() { return GetControllerInputValue("right_bumper"); }

float InputManager::GetMenuNavigation() {
  float n = PairValue(GetControllerInputValue("dpad_left"), GetControllerInputValue("dpad_right"));
  n += PairValue(GetControllerInputValue("dpad_up"), GetControllerInputValue("dpad_down"));
  const float stickVertical = GetControllerInputValue("left_analog_vertical");
  if (!IsZero(stickVertical)) {
    n += stickVertical;
  } else {
    const float stickHorizontal = GetControllerInputValue("left_analog_horizontal");
    if (!IsZero(stickHorizontal)) n += stickHorizontal;
  }
  n = Mathf::Clamp(n, -1.0f, 1.0f);
  if (n == lastMenuNavigation) return 0.0f;
  lastMenuNavigation = n;
  return n;
}

bool InputManager::GetMenuConfirm() {
  // The desktop's Enter keys stand in for the remote's centre key, which has no key code of its own here.
  const bool pressed = Pressed("btn_start") || Pressed("btn_bottom") || GetKey(KeyCode::Return) ||
                       GetKey(KeyCode::KeypadEnter);
  return Edge(pressed, lastMenuConfirm);
}

bool InputManager::GetBackscreenKey() { return Edge(Pressed("btn_select"), lastBackscreenKey); }
bool InputManager::GetTopButton() { return Edge(Pressed("btn_top"), lastTopButton); }
bool InputManager::GetRightButton() { return Edge(Pressed("btn_right"), lastRightButton); }
bool InputManager::GetBottomButton() { return Edge(Pressed("btn_bottom"), lastBottomButton); }
bool InputManager::GetLeftButton() { return Edge(Pressed("btn_left"), lastLeftButton); }
bool InputManager::GetLeftBumperButton() { return Edge(Pressed("left_bumper"), lastLeftBumperButton); }
bool InputManager::GetRightBumperButton() { return Edge(Pressed("right_bumper"), lastRightBumperButton); }

void InputManager::SetAxis(std::string_view AxisName, float Value) {
  for (InputData& data : InputExtra) {
    if (data.InputName == AxisName) {
      data.Value = Value;
      return;
    }
  }
  InputExtra.push_back({std::string(AxisName), Value});
}

float InputManager::GetExtraAxisVal(std::string_view AxisName) const {
  for (const InputData& data : InputExtra)
    if (data.InputName == AxisName) return data.Value;
  return 0.0f;
}

float InputManager::GetAxis(std::string_view AxisName) const {
  return Mathf::Clamp(Device().GetAxis(AxisName) + GetExtraAxisVal(AxisName), -1.0f, 1.0f);
}

float InputManager::GetAxisRaw(std::string_view AxisName) const {
  return Mathf::Clamp(Device().GetAxisRaw(AxisName) + GetExtraAxisVal(AxisName), -1.0f, 1.0f);
}

bool InputManager::GetKey(KeyCode key) const { return Device().GetKey(key); }
bool InputManager::GetKeyDown(KeyCode key) const { return Device().GetKeyDown(key); }
bool InputManager::GetButton(std::string_view buttonName) const { return Device().GetButton(buttonName); }
bool InputManager::GetButtonDown(std::string_view buttonName) const {
  return Device().GetButtonDown(buttonName);
}
std::vector<std::string> InputManager::GetConnectedJoystickNames() const {
  return Device().GetJoystickNames();
}

void InputManager::ShowKeyboardControlHelpPopup() { ShowPopup(kKeyboardHelpTitle, kKeyboardHelpBody); }

// Without a dialog in the scene (a headless tool, a test) the player's message still reaches the log.
void InputManager::ShowPopup(std::string_view title, std::string_view body) {
  if (MessagePopupManager* popups = MessagePopupManager::Instance) {
    popups->ShowMessage(title, body);
    return;
  }
  Log::Info("input: popup: " + std::string(title) + ": " + std::string(body));
}

void InputManager::ShowToast(std::string_view text) { SystemToast::Show(text); }

}  // namespace sv
