#pragma once
// Every tappable control of the interface carries one ButtonHandler: the action it performs and the
// kind of touch that runs it. All actions go through one dispatch (CallEvent), which is also what the
// controller's menu navigation triggers, followed by the optional haptic and click-sound feedback.

#include <optional>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/ui/IPointerHandler.h"

namespace sv {

class ButtonHandler : public Behaviour, public IPointerHandler {
 public:
  enum class EventType : int {
    OnClick = 0,
    OnPress = 1,
    /// Defined, but nothing runs an action on release: such a button does nothing.
    OnRelease = 2,
    OnDoubleClick = 3,
    /// Every frame while the control is held down.
    OnUpdateWhilePressed = 4,
  };

  // The numbering has gaps (34, 49, 54): those values are not actions.
  enum class ButtonType : int {
    GoMainMenu = 0,
    MoreGames = 1,
    NextCameraAngle = 2,
    ResetVehiclePosition = 3,
    PauseGame = 4,
    UnPauseGame = 5,
    PopupMessageYesButton = 6,
    PopupMessageNoButton = 7,
    FlipVehicle = 8,
    BackscreenQuit = 9,
    BackscreenResume = 10,
    BackscreenRate = 11,
    ToggleSirenStinger = 12,
    ToggleSirenWail = 13,
    ToggleSirenYelp = 14,
    ToggleSirenOff = 15,
    SelectJoystickControls = 16,
    SelectTiltControls = 17,
    ChangeControls = 18,
    StartGameMap1 = 19,
    StartGameMap2 = 20,
    GoLevelSelect = 21,
    SelectBike1 = 22,
    SelectBike2 = 23,
    SelectBike3 = 24,
    SelectBike4 = 25,
    ShowBikeSelect = 26,
    DoRefuel = 27,
    ShowAboutDialog = 28,
    ToggleHandedMode = 29,
    ToggleSpecialAction = 30,
    RepairTrailer = 31,
    UnlinkTrailer = 32,
    RespawnTrailerItems = 33,
    ExitVehicle = 35,
    EnterVehicle = 36,
    ToggleSiren = 37,
    ToggleHose = 38,
    AcceptMission = 39,
    DeclineMission = 40,
    SelectToolNone = 41,
    SelectToolSyringe = 42,
    SelectToolDefibrillator = 43,
    SelectToolMedkit = 44,
    SelectToolStretcher = 45,
    OpenTools = 46,
    UseTool = 47,
    SelectBike5 = 48,
    OpenBackScreen = 50,
    AdPersonalisationContinuePersonalised = 51,
    AdPersonalisationTogglePersonalisation = 52,
    AdPersonalisationTogglePreferences = 53,
    SelectBike6 = 55,
    SelectBike7 = 56,
    SelectBike8 = 57,
    SkipClickLock = 58,
    ToggleDoors = 59,
    UseInteract = 60,
    SelectToolOxygen = 61,
    ToggleMuteHeartrateMonitor = 62,
    DebugSwapMission = 63,
  };

  /// The credits shown by the about button.
  static constexpr std::string_view AboutText =
      "Created by [FFFF00]Game Tamsel[-]\n\nMusic - [FFFF00]Ines Harrow[-]\nIcons - [FFFF00]Tobi Marsh[-]";

  EventType ButtonEventType = EventType::OnClick;
  ButtonType ButtonActionType = ButtonType::GoMainMenu;
  /// A short haptic pulse after the action.
  bool DoHapticFeedback = false;
  /// The click sound after the action.
  bool DoAudioFeedback = false;

  bool IsPressDown() const { return isPressDown; }

  /// The controller's menu navigation chose this button: runs the action whatever the event type.
  void OnControllerSelect() { CallEvent(); }
  /// Runs the action, then the feedback. Members without an action (and values outside the table) only
  /// log "Unknown button action!" and give no feedback.
  void CallEvent();

  /// The member called `name` ("PauseGame"), or nothing.
  static std::optional<ButtonType> ButtonTypeFromName(std::string_view name);
  /// The member's name, or nothing for a value outside the table.
  static std::optional<std::string_view> ButtonTypeName(ButtonType type);
  static std::optional<EventType> EventTypeFromName(std::string_view name);

  void OnClick() override;
  void OnPress(bool down) override;
  void OnDoubleClick() override;

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  bool isPressDown = false;
};

}  // namespace sv
