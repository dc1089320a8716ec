/*
 * Turns devices, keys and virtual axes into the values and pressed-once answers that the game
 * polls. Update first empties the frame caches, then matches the device list, picks a main
 * controller and settles pad or touch play. Queries read a control through the ButtonMap column
 * chosen by that main controller and keep the result for the frame. Movement queries then let a
 * non-zero touch or extra axis replace the controller's part, while menu and button queries
 * compare with the state left by their previous poll.
 */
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

using C = ControlId;

bool IsZero(float v) { return Mathf::Approximately(v, 0.0f); }

std::string Lower(std::string_view text) {
  std::string out(text);
  // The cast to unsigned char is needed because std::tolower is undefined for negative char
  // values, which non-ASCII bytes can be.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool Contains(std::string_view haystack, std::string_view needle) {
  return haystack.find(needle) != std::string_view::npos;
}

// Pressed-once bookkeeping: true only when the state flips to pressed.
bool Edge(bool pressed, bool& last) {
  // A release is stored as well, which arms the next press: polls of up, down, down, up, down give
  // false, true, false, false, true.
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
  // Reached when the values differ and neither is above zero, for example -0.5 and 0, so a
  // negative reading does not count as held.
  return 0.0f;
}

}  // namespace

const std::vector<std::string_view>& InputManager::ControlNames() {
  // Built on the first call in ControlId order, so a name's index equals its id; later calls
  // return the same list.
  static const std::vector<std::string_view> names = [] {
    std::vector<std::string_view> all;
    for (int i = 0; i < kControlCount; ++i) all.push_back(ControlName(static_cast<ControlId>(i)));
    return all;
  }();
  return names;
}

void InputManager::Awake() {
  if (Instance == nullptr) Instance = this;
}

void InputManager::OnDestroy() {
  // A second manager never became the instance, so destroying it must not clear the pointer to the
  // first.
  if (Instance == this) Instance = nullptr;
}

InputDevice& InputManager::Device() { return Input::Current(); }

void InputManager::Update() {
  InputDevice& device = Device();
  if (device.GetKeyDown(KeyCode::H)) ShowKeyboardControlHelpPopup();
  // Both caches must be empty before SwitchMode, whose IsControllerInUse reads controls. Detection
  // reads none, so the first value cached this frame already comes from the column of the newly
  // chosen controller.
  controllerInputCache.clear();
  controlCache.fill(std::nullopt);
  DetectControllers();
  CheckTelevisionWarning(device.GetJoystickNames().empty());
  SwitchMode();
}

void InputManager::DetectControllers() {
  std::vector<std::string> names = Device().GetJoystickNames();
  // A device added or removed changes the count and forces a rebuild here; a device swapped for
  // another at the same count is caught by the name comparison below.
  if (names.size() != connectedControllers.size()) RefreshControllers();

  // A refresh during the pass rebuilds the list from these same names; the pass then starts over, so the
  // main controller of an unchanged first device is never dropped for a frame because a later one changed.
  bool restart = true;
  while (restart) {
    restart = false;
    isControllerAvailable = false;
    bool taken = false;
    for (size_t i = 0; i < connectedControllers.size() && i < names.size(); ++i) {
      // RefName is stored in lower case, so the reported name has to be lowered too, or a name
      // with capitals would look changed on every pass.
      const std::string name = Lower(names[i]);
      if (name != connectedControllers[i].RefName) {
        RefreshControllers();
        restart = true;
        break;
      }
      // The first device with a non-empty name becomes the main one: with "" and "Xbox Pad"
      // listed, index 1 is chosen. The loop still runs on afterwards, to compare the later names.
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
  // Tested before the flag is set, so on other builds the flag stays false. On the television
  // build the flag limits the warning to once per manager.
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

// Touch has priority: a touch ends controller play, and controller play cannot begin while a
// finger is down. A controller that is merely connected does not take over until IsControllerInUse
// reports input.
void InputManager::SwitchMode() {
  const bool touching = Device().TouchCount() > 0;
  if (isControllerAvailable && isControllerActive) {
    if (touching) SetControllerActiveState(false);
  } else if (isControllerAvailable) {
    if (IsControllerInUse() && !touching) SetControllerActiveState(true);
  } else if (isControllerActive) {
    // The active controller has gone, so play falls back to touch even without a touch.
    SetControllerActiveState(false);
  }
}

void InputManager::RefreshControllers() {
  connectedControllers.clear();
  // The old main controller may no longer be listed. Until DetectControllers picks again, the
  // manager reports no controller and ActiveColumn gives the keyboard column.
  mainController = ControllerData{};
  isControllerAvailable = false;
  bool keyboardListed = false;
  for (const std::string& reported : Device().GetJoystickNames()) {
    const std::string name = Lower(reported);
    // Devices with empty names are stored too, because DetectControllers compares this list with
    // the platform's by position and by count.
    connectedControllers.push_back({GetControllerType(name), name, IsControllerDS3(name)});
    if (Contains(name, "keyboard")) keyboardListed = true;
  }
  // Asked after the loop, so several keyboards in the list bring one popup per rebuild.
  if (keyboardListed) ShowKeyboardControlHelpPopup();
}

// The current mode is not compared, so a call with the mode already in force shows the toast and
// raises the event again; SwitchMode calls it only on a change.
void InputManager::SetControllerActiveState(bool IsActive) {
  // Set before the event is raised, so handlers that ask IsControllerActive see the new mode.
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
  // Availability tells the two causes apart: a controller still connected means the player touched
  // the screen.
  ShowToast(isControllerAvailable ? "Now using touch for game input!"
                                  : "Controller disconnected! Now using touch for game input!");
  ControllerActiveChanged.Invoke(false);
}

bool InputManager::IsControllerInUse() {
  // On this build a connected controller takes over without waiting for a button, as long as
  // nothing touches the screen.
  if (GameState::For(GetScene()).IsAndroidTVBuild) return true;
  for (const ButtonMapping& mapping : ButtonMap) {
    // The triggers rest at a value of their own, and start and select are not for driving.
    const std::string_view name = mapping.RefName;
    if (Contains(name, "trigger") || name == "btn_select" || name == "btn_start") continue;
    const float value = mapping.Id ? GetControllerInputValue(*mapping.Id) : GetControllerInputValue(name);
    // Either direction counts, so a stick at -0.4 is use just as one at 0.4 is.
    if (!IsZero(value)) return true;
  }
  return false;
}

// The first matching group wins, so the order matters: a name holding both "playstation" and
// "keyboard" is Sony. The name is lowered here because callers may pass it as reported.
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

// Each of these texts also satisfies the Sony test in GetControllerType, unless an Xbox text
// matches first. That matters because ActiveColumn looks at IsDS3 only for the Sony family.
bool InputManager::IsControllerDS3(std::string_view name) {
  const std::string n = Lower(name);
  return Contains(n, "playstation3") || Contains(n, "motioninjoy") || Contains(n, "playstation(r)3");
}

ButtonMapColumn InputManager::ActiveColumn() const {
  // Without a controller the same controls are read from the keyboard column, so the queries need
  // no separate keyboard path. A keyboard listed as a device counts as a controller and gets the
  // Default column below.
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

// An entry without an Id never matches here and is reachable by name alone.
const ButtonMapping* InputManager::FindMapping(ControlId id) const {
  for (const ButtonMapping& mapping : ButtonMap)
    if (mapping.Id == id) return &mapping;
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
  // A name with an id goes to the id overload, so asking by name or by id shares one cached value.
  if (const std::optional<ControlId> id = ControlIdFromName(ButtonName)) return GetControllerInputValue(*id);
  if (auto it = controllerInputCache.find(ButtonName); it != controllerInputCache.end()) return it->second;
  const ButtonMapping* mapping = FindMapping(ButtonName);
  const float value = mapping ? ReadMapping(*mapping) : 0.0f;
  // Unknown names are stored as 0 too, so repeated questions in a frame do not search the table
  // again.
  controllerInputCache.emplace(std::string(ButtonName), value);
  return value;
}

float InputManager::GetControllerInputValue(ControlId id) {
  // Held by reference, so filling it below also fills the cache; an empty optional means not read
  // this frame, which differs from a read value of 0.
  std::optional<float>& cached = controlCache[static_cast<size_t>(id)];
  if (!cached) {
    const ButtonMapping* mapping = FindMapping(id);
    cached = mapping ? ReadMapping(*mapping) : 0.0f;
  }
  return *cached;
}

float InputManager::ReadMapping(const ButtonMapping& mapping) const {
  const ButtonMapColumn column = ActiveColumn();
  const InputDevice& device = Device();
  // Starting below any real value lets a lone axis at -0.8 come out as -0.8; starting at 0 would
  // lose negative input.
  float best = -std::numeric_limits<float>::infinity();
  bool any = false;
  // The column's type decides which list is read; the other kind of source is ignored.
  if (mapping.TypeOf(column) == InputType::Key) {
    for (const MappedKey& key : mapping.KeysOf(column)) {
      // A key pressed and let go between two frames (a quick tap) counts as held for that frame.
      const bool held = key.IsPadButton ? device.GetButton(key.Button)
                                        : device.GetKey(key.Key) || device.GetKeyDown(key.Key);
      best = std::max(best, held ? 1.0f : 0.0f);
      any = true;
    }
  } else {
    for (NamedAxis axis : mapping.AxisIdsOf(column)) {
      // The largest signed value wins, not the strongest: -0.8 and 0.3 give 0.3, and an axis at
      // rest on 0 hides another at -0.8.
      best = std::max(best, GetAxis(axis));
      any = true;
    }
  }
  // With an empty list best is still minus infinity, which must not reach the callers' sums.
  return any ? best : 0.0f;
}

float InputManager::TouchExtraPart(MovementType Type, NamedAxis extraAxis, NamedAxis touchAxis) const {
  switch (Type) {
    case MovementType::Rotation: return GetAxis(extraAxis);
    case MovementType::Movement: return GetAxis(touchAxis);
    // Each axis is already within -1..1, but their sum may not be: 0.7 and 0.6 make 1.3, which
    // becomes 1.
    case MovementType::Both: return Mathf::Clamp(GetAxis(touchAxis) + GetAxis(extraAxis), -1.0f, 1.0f);
  }
  return 0.0f;
}

// Takes the strongest forward control minus the strongest backward one, so 0.8 against 0.3 gives
// 0.5. Clamping each side to 0..1 first keeps a trigger that reads below zero from pushing the
// other way.
float InputManager::GetAcceleration(MovementType Type) {
  float forward = 0.0f;
  float backward = 0.0f;
  if (Type != MovementType::Rotation) {
    forward =
        Mathf::Clamp01(std::max({GetControllerInputValue(C::RightTrigger),
                                 GetControllerInputValue(C::BtnBottom), GetControllerInputValue(C::DpadUp)}));
    backward =
        Mathf::Clamp01(std::max({GetControllerInputValue(C::LeftTrigger), GetControllerInputValue(C::BtnLeft),
                                 GetControllerInputValue(C::DpadDown)}));
  }
  const float t = TouchExtraPart(Type, NamedAxis::Vertical_Extra, NamedAxis::Vertical_TouchInput);
  // Stored before the block is tested, so a blocked call still publishes the touch part.
  VerticalInputValue = t;
  if (BlockAcceleration) {
    // The block lasts for one call, whichever movement type that call asks for.
    BlockAcceleration = false;
    return 0.0f;
  }
  // Touch replaces the controller instead of adding to it: a touch value of 0.2 beats a trigger
  // held at 1.
  return !IsZero(t) ? t : forward - backward;
}

float InputManager::GetHorizontalTurn(MovementType Type) {
  float c = 0.0f;
  if (Type != MovementType::Rotation) {
    c = GetControllerInputValue(C::LeftAnalogHorizontal);
    const float l = GetControllerInputValue(C::DpadLeft);
    const float r = GetControllerInputValue(C::DpadRight);
    // With both directions held the pair counts as +1, so a stick at -1 is cancelled to 0.
    c += PairValue(l, r);
  }
  const float t = TouchExtraPart(Type, NamedAxis::Horizontal_Extra, NamedAxis::Horizontal_TouchInput);
  HorizontalInputValue = t;
  // Any non-zero touch or extra part hides the stick and pad completely, which also keeps the
  // result within -1..1.
  return !IsZero(t) ? t : c;
}

float InputManager::GetWheelie() {
  const float t = GetAxis(NamedAxis::Lean_TouchInput);
  // The stick is consulted only while the lean axis is at zero.
  return !IsZero(t) ? t : GetControllerInputValue(C::LeftAnalogVertical);
}

float InputManager::GetHandbrake() { return GetControllerInputValue(C::LeftBumper); }

float InputManager::GetNitro() { return GetControllerInputValue(C::RightBumper); }

// Left and up count as -1, right and down as +1, and the stick is added on top. Vertical stick
// movement has priority; the horizontal one is used only when the vertical is at rest. A pad press
// of 1 with the stick at 0.5 makes 1.5, clamped to 1.
float InputManager::GetMenuNavigation() {
  float n = PairValue(GetControllerInputValue(C::DpadLeft), GetControllerInputValue(C::DpadRight));
  n += PairValue(GetControllerInputValue(C::DpadUp), GetControllerInputValue(C::DpadDown));
  const float stickVertical = GetControllerInputValue(C::LeftAnalogVertical);
  if (!IsZero(stickVertical)) {
    n += stickVertical;
  } else {
    const float stickHorizontal = GetControllerInputValue(C::LeftAnalogHorizontal);
    if (!IsZero(stickHorizontal)) n += stickHorizontal;
  }
  n = Mathf::Clamp(n, -1.0f, 1.0f);
  // The comparison is exact, so a stick moving from 0.4 to 0.6 answers in both frames. Returning
  // to rest stores 0 and returns 0, which lets the same direction answer again.
  if (n == lastMenuNavigation) return 0.0f;
  lastMenuNavigation = n;
  return n;
}

bool InputManager::GetMenuConfirm() {
  // The desktop's Enter keys stand in for the remote's centre key, which has no key code of its own here.
  const bool pressed = Pressed(C::BtnStart) || Pressed(C::BtnBottom) || GetKey(KeyCode::Return) ||
                       GetKeyDown(KeyCode::Return) || GetKey(KeyCode::KeypadEnter) ||
                       GetKeyDown(KeyCode::KeypadEnter);
  // All sources share one flag, so pressing a second one while the first is held gives no new
  // confirm. The flag is separate from GetBottomButton's, so one press of that button can answer
  // both queries.
  return Edge(pressed, lastMenuConfirm);
}

// These flags move only when polled. A control already held at the first poll reports as pressed
// then, and a release that no poll sees makes the next press go unreported.
bool InputManager::GetBackscreenKey() { return Edge(Pressed(C::BtnSelect), lastBackscreenKey); }
bool InputManager::GetTopButton() { return Edge(Pressed(C::BtnTop), lastTopButton); }
bool InputManager::GetRightButton() { return Edge(Pressed(C::BtnRight), lastRightButton); }
bool InputManager::GetBottomButton() { return Edge(Pressed(C::BtnBottom), lastBottomButton); }
bool InputManager::GetLeftButton() { return Edge(Pressed(C::BtnLeft), lastLeftButton); }
bool InputManager::GetLeftBumperButton() { return Edge(Pressed(C::LeftBumper), lastLeftBumperButton); }
bool InputManager::GetRightBumperButton() { return Edge(Pressed(C::RightBumper), lastRightBumperButton); }

void InputManager::SetAxis(std::string_view AxisName, float Value) {
  // Known axis names go through the id overload, which finds the entry by slot instead of by
  // comparing names.
  if (const std::optional<NamedAxis> axis = NamedAxisFromName(AxisName)) {
    SetAxis(*axis, Value);
    return;
  }
  for (InputData& data : InputExtra) {
    if (data.InputName == AxisName) {
      data.Value = Value;
      return;
    }
  }
  // The longer list makes ExtraOf search for its slots again on its next call.
  InputExtra.push_back({std::string(AxisName), Value});
}

void InputManager::SetAxis(NamedAxis Axis, float Value) {
  if (InputData* data = ExtraOf(Axis)) {
    data->Value = Value;
    return;
  }
  // Growing the list can move its entries, so a pointer obtained earlier from ExtraOf must not be
  // used after this.
  InputExtra.push_back({std::string(NamedAxisName(Axis)), Value});
  extraSlots[static_cast<size_t>(Axis)] = static_cast<int>(InputExtra.size()) - 1;
}

InputData* InputManager::ExtraOf(NamedAxis axis) const {
  // The list may have grown by other names (or been authored): the slots are found again then.
  if (extraSlotsFor != InputExtra.size()) {
    // Only a change of size triggers this search, so entries must not be renamed or reordered in
    // place. The starting size matches no real list, which forces the first search before the
    // zero-filled slots are used.
    extraSlots.fill(-1);
    // The first entry of a name keeps the slot, so duplicates resolve as they do in the searches
    // by name.
    for (size_t i = 0; i < InputExtra.size(); ++i)
      if (const std::optional<NamedAxis> named = NamedAxisFromName(InputExtra[i].InputName))
        if (extraSlots[static_cast<size_t>(*named)] < 0)
          extraSlots[static_cast<size_t>(*named)] = static_cast<int>(i);
    extraSlotsFor = InputExtra.size();
  }
  const int slot = extraSlots[static_cast<size_t>(axis)];
  // The cast lets SetAxis write through this const lookup, which the reading methods share.
  return slot >= 0 ? const_cast<InputData*>(&InputExtra[static_cast<size_t>(slot)]) : nullptr;
}

float InputManager::GetExtraAxisVal(std::string_view AxisName) const {
  if (const std::optional<NamedAxis> axis = NamedAxisFromName(AxisName)) return GetExtraAxisVal(*axis);
  for (const InputData& data : InputExtra)
    if (data.InputName == AxisName) return data.Value;
  return 0.0f;
}

float InputManager::GetExtraAxisVal(NamedAxis Axis) const {
  const InputData* data = ExtraOf(Axis);
  return data ? data->Value : 0.0f;
}

float InputManager::GetAxis(std::string_view AxisName) const {
  if (const std::optional<NamedAxis> axis = NamedAxisFromName(AxisName)) return GetAxis(*axis);
  return Mathf::Clamp(Device().GetAxis(AxisName) + GetExtraAxisVal(AxisName), -1.0f, 1.0f);
}

float InputManager::GetAxis(NamedAxis Axis) const {
  // Opposite inputs cancel, so 1 from the platform and -1 from the virtual axis give 0; 0.8 and
  // 0.5 give 1.
  return Mathf::Clamp(Device().GetAxis(Axis) + GetExtraAxisVal(Axis), -1.0f, 1.0f);
}

// Only the platform part differs from GetAxis; the virtual value is added as written in both.
float InputManager::GetAxisRaw(std::string_view AxisName) const {
  if (const std::optional<NamedAxis> axis = NamedAxisFromName(AxisName))
    return Mathf::Clamp(Device().GetAxisRaw(*axis) + GetExtraAxisVal(*axis), -1.0f, 1.0f);
  return Mathf::Clamp(Device().GetAxisRaw(AxisName) + GetExtraAxisVal(AxisName), -1.0f, 1.0f);
}

// These go straight to the device, past the frame caches and the pressed-once flags.
bool InputManager::GetKey(KeyCode key) const { return Device().GetKey(key); }
bool InputManager::GetKeyDown(KeyCode key) const { return Device().GetKeyDown(key); }
bool InputManager::GetButton(std::string_view buttonName) const { return Device().GetButton(buttonName); }
bool InputManager::GetButtonDown(std::string_view buttonName) const {
  return Device().GetButtonDown(buttonName);
}
// Names come back as reported, whereas ConnectedControllers holds them in lower case.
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
