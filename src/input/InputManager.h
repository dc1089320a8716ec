#pragma once
// The one place the game asks for player input. It merges the on-screen touch controls (virtual axes
// written with SetAxis), the platform's named axes (keyboard and remote keys), and game controllers found
// by their reported names, through the button table. Once per frame it detects controllers, decides
// between controller and touch play, tells the player and raises ControllerActiveChanged for the HUD.
//
// Reads only the installed platform input device (Input::Current()). Values of mapped controls are cached
// from their first read in a frame until the next per-frame step, and the pressed-once queries keep one
// flag each, so the first caller in the frame of a press sees it and later callers do not.

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "input/ButtonMapping.h"
#include "input/ControlId.h"
#include "input/ControllerData.h"
#include "input/InputData.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/input/KeyCode.h"
#include "platform/input/NamedAxis.h"

namespace sv {

class InputDevice;

class InputManager : public Behaviour {
 public:
  using ButtonMapType = sv::ButtonMapType;
  using InputType = sv::InputType;

  /// Which sources a movement query merges.
  enum class MovementType : int {
    Rotation = 0,  ///< only the extra axes ("Vertical_Extra", "Horizontal_Extra"): looking around on foot
    Movement = 1,  ///< the touch axes and the controller: walking
    Both = 2,      ///< touch and extra axes together, and the controller: driving, the sensitivity bar
  };

  /// The control names the game reads; each has an entry in a complete ButtonMap.
  static const std::vector<std::string_view>& ControlNames();

  static constexpr std::string_view kKeyboardHelpTitle = "Keyboard Controller Detected";
  static constexpr std::string_view kKeyboardHelpBody =
      "[FFFF00]W A S D[-] or the [FFFF00]arrow keys[-]: drive, or walk when on foot\n"
      "[FFFF00]Space[-]: handbrake      [FFFF00]C[-]: get out of the vehicle, or back in\n"
      "[FFFF00]Q[-]: siren on or off      [FFFF00]E[-]: a fire engine's water\n"
      "[FFFF00]F[-]: rear doors (on foot: interact)      [FFFF00]V[-]: camera view\n"
      "[FFFF00]R[-]: start over, upright, at the map's start      [FFFF00]Tab[-]: choose a vehicle\n"
      "On foot: [FFFF00]T[-] or [FFFF00]Tab[-] tools, [FFFF00]1[-] to [FFFF00]6[-] pick one, "
      "[FFFF00]G[-] or [FFFF00]F[-] use it\n"
      "A call: [FFFF00]Left Shift[-] takes it, [FFFF00]Esc[-] turns it down\n"
      "[FFFF00]Esc[-]: pause or go back      [FFFF00]Enter[-]: choose      [FFFF00]H[-]: this help";

  /// The first manager created stays the instance until it is destroyed.
  static InputManager* Instance;

  /// Virtual axes, in the order they were first written. May be authored non-empty.
  std::vector<InputData> InputExtra;
  /// The control table; the first entry with a name wins.
  std::vector<ButtonMapping> ButtonMap;
  /// When set, the next GetAcceleration returns 0 and clears it.
  bool BlockAcceleration = false;
  /// The touch/extra part of the last GetAcceleration and GetHorizontalTurn (−1..1).
  float VerticalInputValue = 0.0f;
  float HorizontalInputValue = 0.0f;

  /// Runs before the game's own per-frame steps so they read this frame's devices and modes.
  static constexpr int kExecutionOrder = -1000;
  int ExecutionOrder() const override { return kExecutionOrder; }

  /// Play switched to a game controller (true) or back to touch (false); raised after the toast, before
  /// an open control question gives way to the in-game screen. The flow lays the HUD out for it.
  Event<bool> ControllerActiveChanged;

  bool IsControllerAvailable() const { return isControllerAvailable; }
  bool IsControllerActive() const { return isControllerActive; }
  const ControllerData& MainController() const { return mainController; }
  /// A game pad plays now (not the keyboard, touch or the mouse).
  bool IsPadPlaying() const { return isControllerActive && mainController.Type != ButtonMapType::Keyboard; }
  const std::vector<ControllerData>& ConnectedControllers() const { return connectedControllers; }
  bool HasGaveControllerWarning() const { return hasGaveControllerWarning; }
  const std::map<std::string, float, std::less<>>& ControllerInputCache() const {
    return controllerInputCache;
  }
  float LastMenuNavigation() const { return lastMenuNavigation; }

  /// The value of one mapped control this frame (0 for a control without an entry). Keys read 1 or 0;
  /// axes read −1..1; several sources give the largest value (signed). The game's own queries go by id;
  /// a name of the table is resolved to its id first.
  float GetControllerInputValue(ControlId id);
  float GetControllerInputValue(std::string_view ButtonName);

  /// Forward input −1..1 (negative is backward). For `Both` (driving) the mouse's right button held
  /// is full backward input, like the brake pedal.
  float GetAcceleration(MovementType Type);
  /// Turn input, negative to the left. The controller part is not clamped (stick plus pad can reach 2).
  float GetHorizontalTurn(MovementType Type);
  float GetWheelie();
  float GetHandbrake();
  float GetNitro();

  /// −1 (previous item) .. 1 (next item); non-zero only on a change.
  float GetMenuNavigation();
  /// True only on the frame the control goes down, for the first caller in that frame.
  bool GetMenuConfirm();
  bool GetBackscreenKey();
  bool GetTopButton();
  bool GetRightButton();
  bool GetBottomButton();
  bool GetLeftButton();
  bool GetLeftBumperButton();
  bool GetRightBumperButton();

  /// Writes a virtual axis (added to the platform axis of that name when read).
  void SetAxis(NamedAxis Axis, float Value);
  void SetAxis(std::string_view AxisName, float Value);
  /// The virtual value alone, 0 when never written.
  float GetExtraAxisVal(NamedAxis Axis) const;
  float GetExtraAxisVal(std::string_view AxisName) const;
  /// Platform axis (smoothed / raw) plus the virtual value, clamped to −1..1.
  float GetAxis(NamedAxis Axis) const;
  float GetAxis(std::string_view AxisName) const;
  float GetAxisRaw(std::string_view AxisName) const;

  bool GetKey(KeyCode key) const;
  bool GetKeyDown(KeyCode key) const;
  bool GetButton(std::string_view buttonName) const;
  bool GetButtonDown(std::string_view buttonName) const;
  std::vector<std::string> GetConnectedJoystickNames() const;

  /// Rebuilds ConnectedControllers from the platform's names; MainController is chosen by the next
  /// per-frame pass. A keyboard that was not listed before brings the keyboard help.
  void RefreshControllers();
  /// Switches between controller play (true) and touch play, with a toast and ControllerActiveChanged.
  void SetControllerActiveState(bool IsActive);
  /// True on the television build; otherwise when a non-trigger control other than start and select
  /// reads non-zero this frame, or, with a keyboard as the main device, when any key went down.
  bool IsControllerInUse();
  static ButtonMapType GetControllerType(std::string_view name);
  static bool IsControllerDS3(std::string_view name);
  /// The keys, axes and input type of a control in the column the main controller selects (empty / Key
  /// for a name without an entry).
  std::vector<MappedKey> GetButtonKeyNames(std::string_view ButtonName) const;
  std::vector<std::string> GetButtonAxisNames(std::string_view ButtonName) const;
  InputType GetButtonInputType(std::string_view ButtonName) const;
  /// The column the main controller selects right now.
  ButtonMapColumn ActiveColumn() const;

  void ShowKeyboardControlHelpPopup();

 protected:
  void Awake() override;
  void OnDestroy() override;
  void Update() override;

 private:
  static InputDevice& Device();
  const ButtonMapping* FindMapping(std::string_view name) const;
  const ButtonMapping* FindMapping(ControlId id) const;
  float ReadMapping(const ButtonMapping& mapping) const;
  bool Pressed(ControlId id) { return GetControllerInputValue(id) > 0.0f; }
  float TouchExtraPart(MovementType Type, NamedAxis extraAxis, NamedAxis touchAxis) const;
  /// The InputExtra entry of a named axis, or null.
  InputData* ExtraOf(NamedAxis axis) const;
  void DetectControllers();
  void CheckTelevisionWarning(bool noDevices);
  void SwitchMode();
  void ShowPopup(std::string_view title, std::string_view body);
  void ShowToast(std::string_view text);

  bool isControllerAvailable = false;
  bool isControllerActive = false;
  ControllerData mainController;
  std::vector<ControllerData> connectedControllers;
  bool hasGaveControllerWarning = false;
  std::map<std::string, float, std::less<>> controllerInputCache;
  /// This frame's value of each control, once read.
  std::array<std::optional<float>, kControlCount> controlCache{};
  /// Where each named axis stands in InputExtra (−1: not written), as of InputExtra's size then.
  mutable std::array<int, kNamedAxisCount> extraSlots{};
  mutable size_t extraSlotsFor = static_cast<size_t>(-1);
  float lastMenuNavigation = 0.0f;
  bool lastMenuConfirm = false;
  bool lastBackscreenKey = false;
  bool lastTopButton = false;
  bool lastRightButton = false;
  bool lastBottomButton = false;
  bool lastLeftButton = false;
  bool lastLeftBumperButton = false;
  bool lastRightBumperButton = false;
};

}  // namespace sv
