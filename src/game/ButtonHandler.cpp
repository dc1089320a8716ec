/*
 * Turns touches on a control into game actions. The trigger methods compare the touch that arrived
 * with the button's event type and, on a match, go to CallEvent, which finds the action in one
 * constant table, runs it and then gives the feedback. The same table translates between action
 * names and values. The actions are small functions that reach the game through its manager
 * singletons, and the helpers at the top skip a manager that is absent. Between calls a button
 * changes only its held state, which drives the per-frame repeat.
 */
#include "game/ButtonHandler.h"

#include <string>
#include <utility>

#include "audio/SoundManager.h"
#include "fire/FireMissionManager.h"
#include "fire/HoseControls.h"
#include "game/GameManager.h"
#include "game/ProgressCheckpoint.h"
#include "game/SensitivityBarHandler.h"
#include "houseads/IAS_Manager.h"
#include "input/AccelerometerManager.h"
#include "input/InputManager.h"
#include "medical/HeartRateMonitor.h"
#include "missions/MissionController.h"
#include "persistence/SaveDataManager.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/services/DeviceServices.h"
#include "platform/ui/UIWidget.h"
#include "player/CameraManager.h"
#include "screens/MessagePopupManager.h"
#include "screens/ScreenManager.h"
#include "vehicles/VehicleHandler.h"
#include "vehicles/VehicleManager.h"

namespace sv {
namespace {

using ScreenType = ScreenManager::ScreenType;
using BT = ButtonHandler::ButtonType;

// Without a screen manager the request is dropped, and the rest of the calling action still runs.
void SetScreen(ScreenType screen, bool closeOthers) {
  if (ScreenManager::Instance) ScreenManager::Instance->SetScreen(screen, closeOthers);
}
void Popup(std::string_view title, std::string_view body) {
  if (MessagePopupManager::Instance) MessagePopupManager::Instance->ShowMessage(title, body);
}
void Calibrate() {
  if (AccelerometerManager::Instance) AccelerometerManager::Instance->SetCalibrationAngle();
}
// The game manager ignores a request for the state it is already in, so an action may unpause
// without asking whether the game was paused. Pausing stores the time scale and the mute state,
// and unpausing puts them back.
void Pause(bool paused) {
  if (GameManager::Instance) GameManager::Instance->SetPausedState(paused);
}
/// Runs `action` on the game manager when there is one.
template <class F>
void Game(F action) {
  if (GameManager* game = GameManager::Instance) action(*game);
}
// Same pattern as Game: `action` receives a reference to an existing vehicle manager, or is
// skipped as a whole.
template <class F>
void Vehicles(F action) {
  if (VehicleManager* vehicles = VehicleManager::Instance) action(*vehicles);
}
template <class F>
void Jobs(F action) {
  if (MissionController* jobs = MissionController::Instance) action(*jobs);
}

// ---- the actions, in the order of the table ----------------------------------------------------

void GoMainMenu(ButtonHandler&) {
  IAS_Manager::RefreshBanners(IASAdSize::Square, false);
  // CleanupLevel lifts the pause and ends the running job, so it comes before the menu is shown
  // and before the save below.
  Game([](GameManager& g) { g.CleanupLevel(); });
  // CleanupLevel also switches the camera to the menu; this line covers the case without a game
  // manager.
  if (CameraManager::Instance) CameraManager::Instance->SetCameraMode(CameraManager::CameraMode::Menu);
  SetScreen(ScreenType::Menu, true);
  // Leaving the level is a natural end of a session: what was counted in it reaches the disk.
  if (ProgressCheckpoint::Instance) ProgressCheckpoint::Instance->SaveNow();
}

// Leaves the pause screen. Calibration and saving come first, so the game starts moving again only
// once both are done.
void UnPauseGame(ButtonHandler&) {
  SetScreen(ScreenType::Ingame, true);
  Calibrate();
  SensitivityBarHandler::SaveSensitivity();
  Pause(false);
  IAS_Manager::RefreshBanners(IASAdSize::Square, false);
}

// `map` is a zero-based index into the game manager's maps: StartGameMap1 passes 0 and
// StartGameMap2 passes 1. Without a game manager nothing happens, not even the banner refresh.
void StartGameMap(int map) {
  GameManager* game = GameManager::Instance;
  if (!game) return;
  IAS_Manager::RefreshBanners(IASAdSize::Square, false);
  // Must come before EnterGame, whose routine takes the spawn point from the active map.
  game->SetMap(map);
  // The saved choice has to be loaded before the entry routine spawns the active vehicle.
  Vehicles([](VehicleManager& v) { v.LoadSavedVehicleSelection(); });
  // This only starts the entry routine, which waits at least a second of real time before it
  // places the vehicle, so the mission controller is started before the vehicle appears.
  game->EnterGame();
  Jobs([](MissionController& jobs) { jobs.StartMissionController(); });
}

void ChangeControls(ButtonHandler&) {
  if (!GameManager::IsControllerActive()) {
    SetScreen(ScreenType::ControlSelectAdvanced, true);
    return;
  }
  SystemToast::Show("You can only change controls while playing in touch mode!");
  InputManager* input = InputManager::Instance;
  // The search is case-sensitive and matches "keyboard" anywhere in the controller's name. Other
  // controllers get just the toast.
  if (input && input->MainController().RefName.find("keyboard") != std::string::npos)
    input->ShowKeyboardControlHelpPopup();
}

/// Both records are saved: the method in the settings, the fact that one was chosen in the progress.
void SelectControls(ControlMethods chosen) {
  // Applies the method to the running game: the HUD follows unless a controller is active, and the
  // control question is hidden.
  Game([chosen](GameManager& g) { g.SetControlMethod(chosen); });
  if (SaveDataManager* save = SaveDataManager::Instance) {
    save->SetHasSelectedControls(true);
    save->SetControlMethod(chosen);
  }
  SetScreen(ScreenType::Ingame, true);
  Calibrate();
  // The level entry pauses the game when it asks for a control method, so the answer has to
  // release it.
  Pause(false);
}

// `vehicleId` is zero-based: SelectBike1 passes 0 and SelectBike8 passes 7. For a vehicle that
// cannot be used it returns early, leaving the screen and the pause as they are.
void SelectVehicle(int vehicleId) {
  VehicleManager* vehicles = VehicleManager::Instance;
  // The first vehicle is always usable; the others once the vehicle manager says so.
  if (vehicleId != 0 && !(vehicles && vehicles->CanUseVehicle(vehicleId))) return;
  // Vehicle 0 passes the test above even without a vehicle manager, so the pointer is checked
  // again.
  if (vehicles) vehicles->OnVehicleChanged(vehicleId, true);
  SetScreen(ScreenType::Ingame, true);
  Pause(false);
}

// Refused with a popup during a mission, before the screen or the pause is touched. Otherwise the
// game is paused behind the selection, and SelectVehicle resumes it once a usable vehicle is
// picked.
void ShowBikeSelect(ButtonHandler&) {
  if (MissionController::Instance && MissionController::Instance->InMission()) {
    Popup("Finish the job!", "Finish your active mission to switch ambulances!");
    return;
  }
  SetScreen(ScreenType::BikeSelect, false);
  Pause(true);
}

// The result is the siren's state after the toggle; false also covers a missing manager or a
// vehicle without a siren. The button is fully opaque for on and at 0.75 for off.
void ToggleSiren(ButtonHandler& button) {
  const bool on = GameManager::Instance && GameManager::Instance->ToggleActiveVehicleSiren();
  if (UIWidget* widget = button.GetGameObject().GetComponent<UIWidget>()) widget->SetAlpha(on ? 1.0f : 0.75f);
}

// The game manager can refuse: while a patient lies on the selected stretcher, or while the
// player's animator is enabled, the current tool stays.
void SelectTool(FPSToolType tool) {
  Game([tool](GameManager& g) { g.SelectToolByType(tool); });
}

void ToggleDoors(ButtonHandler&) {
  Vehicles([](VehicleManager& v) {
    // The handler is fetched on each press, so the doors are those of the vehicle active at that
    // moment. An empty reference ends the action here.
    if (VehicleHandler* handler = v.GetActiveVehicle().CarScript.Get()) handler->ToggleDoorState();
  });
}

void ToggleMuteHeartrateMonitor(ButtonHandler&) {
  // The setting is flipped before the monitor is told to update, because UpdateSoundState gets no
  // argument carrying the new value.
  if (SaveDataManager* save = SaveDataManager::Instance)
    save->SetHeartrateSoundEnabled(!save->PlayerSettings.HeartrateSoundEnabled);
  if (HeartRateMonitor* monitor = HeartRateMonitor::instance) monitor->UpdateSoundState();
}

// Differs from a null action: a row with NoAction counts as handled, so CallEvent gives the
// feedback and logs no warning.
void NoAction(ButtonHandler&) {}

// One line of the action table. The dispatch and the lookups by name and by value all read it, so
// a new member of ButtonType needs a row here to be found at all.
struct Row {
  std::string_view name;
  BT type;
  /// Null for the members that have no action.
  void (*action)(ButtonHandler&);
};

// Every member of ButtonType by name, with what it does.
constexpr Row Rows[] = {
    {"GoMainMenu", BT::GoMainMenu, GoMainMenu},
    {"MoreGames", BT::MoreGames, [](ButtonHandler&) { Game([](GameManager& g) { g.OpenMoreGamesLink(); }); }},
    {"NextCameraAngle", BT::NextCameraAngle,
     [](ButtonHandler&) {
       if (CameraManager::Instance) CameraManager::Instance->NextCameraAngle();
     }},
    {"ResetVehiclePosition", BT::ResetVehiclePosition, nullptr},
    {"PauseGame", BT::PauseGame,
     [](ButtonHandler&) {
       SetScreen(ScreenType::Pause, true);
       Pause(true);
     }},
    {"UnPauseGame", BT::UnPauseGame, UnPauseGame},
    {"PopupMessageYesButton", BT::PopupMessageYesButton,
     [](ButtonHandler&) {
       if (MessagePopupManager::Instance) MessagePopupManager::Instance->OnYesClick();
     }},
    {"PopupMessageNoButton", BT::PopupMessageNoButton,
     [](ButtonHandler&) {
       if (MessagePopupManager::Instance) MessagePopupManager::Instance->OnNoClick();
     }},
    {"FlipVehicle", BT::FlipVehicle,
     [](ButtonHandler&) {
       Vehicles([](VehicleManager& v) {
         v.FlipVehicle();
         v.RepairVehicle();
       });
     }},
    {"BackscreenQuit", BT::BackscreenQuit,
     [](ButtonHandler&) { Game([](GameManager& g) { g.RequestQuit(); }); }},
    {"BackscreenResume", BT::BackscreenResume,
     [](ButtonHandler&) { Game([](GameManager& g) { g.SetBackscreenState(false); }); }},
    {"BackscreenRate", BT::BackscreenRate,
     [](ButtonHandler&) { Game([](GameManager& g) { g.OpenRateLink(); }); }},
    {"ToggleSirenStinger", BT::ToggleSirenStinger, nullptr},
    {"ToggleSirenWail", BT::ToggleSirenWail, nullptr},
    {"ToggleSirenYelp", BT::ToggleSirenYelp, nullptr},
    {"ToggleSirenOff", BT::ToggleSirenOff, nullptr},
    {"SelectJoystickControls", BT::SelectJoystickControls,
     [](ButtonHandler&) { SelectControls(ControlMethods::Joystick); }},
    {"SelectTiltControls", BT::SelectTiltControls,
     [](ButtonHandler&) { SelectControls(ControlMethods::Tilt); }},
    {"ChangeControls", BT::ChangeControls, ChangeControls},
    {"StartGameMap1", BT::StartGameMap1, [](ButtonHandler&) { StartGameMap(0); }},
    {"StartGameMap2", BT::StartGameMap2, [](ButtonHandler&) { StartGameMap(1); }},
    {"GoLevelSelect", BT::GoLevelSelect,
     [](ButtonHandler&) {
       IAS_Manager::RefreshBanners(IASAdSize::Square, false);
       Popup("Level select not setup", "Implement a level select screen!");
     }},
    {"SelectBike1", BT::SelectBike1, [](ButtonHandler&) { SelectVehicle(0); }},
    {"SelectBike2", BT::SelectBike2, [](ButtonHandler&) { SelectVehicle(1); }},
    {"SelectBike3", BT::SelectBike3, [](ButtonHandler&) { SelectVehicle(2); }},
    {"SelectBike4", BT::SelectBike4, [](ButtonHandler&) { SelectVehicle(3); }},
    {"ShowBikeSelect", BT::ShowBikeSelect, ShowBikeSelect},
    {"DoRefuel", BT::DoRefuel, NoAction},
    {"ShowAboutDialog", BT::ShowAboutDialog,
     [](ButtonHandler&) { Popup("About", ButtonHandler::AboutText); }},
    {"ToggleHandedMode", BT::ToggleHandedMode,
     [](ButtonHandler&) { Game([](GameManager& g) { g.ToggleHandedMode(); }); }},
    {"ToggleSpecialAction", BT::ToggleSpecialAction, nullptr},
    {"RepairTrailer", BT::RepairTrailer, nullptr},
    {"UnlinkTrailer", BT::UnlinkTrailer, nullptr},
    {"RespawnTrailerItems", BT::RespawnTrailerItems, nullptr},
    {"ExitVehicle", BT::ExitVehicle,
     [](ButtonHandler&) { Game([](GameManager& g) { g.SetVehicleMode(false); }); }},
    {"EnterVehicle", BT::EnterVehicle,
     [](ButtonHandler&) { Game([](GameManager& g) { g.SetVehicleMode(true); }); }},
    {"ToggleSiren", BT::ToggleSiren, ToggleSiren},
    {"ToggleHose", BT::ToggleHose, [](ButtonHandler&) { HoseControls::ToggleHose(); }},
    // A fire call on screen is answered first, then the ambulance's.
    {"AcceptMission", BT::AcceptMission,
     [](ButtonHandler&) {
       // One press answers one offer. When no fire call is prompted, or there is no fire mission
       // manager, it goes to the mission controller.
       if (FireMissionManager::Instance && FireMissionManager::Instance->IsMissionPrompted)
         FireMissionManager::Instance->AcceptMission();
       else
         Jobs([](MissionController& jobs) { jobs.AcceptMission(); });
     }},
    {"DeclineMission", BT::DeclineMission,
     [](ButtonHandler&) {
       // The same test as for accepting, so both buttons address the same offer.
       if (FireMissionManager::Instance && FireMissionManager::Instance->IsMissionPrompted)
         FireMissionManager::Instance->DeclineMission();
       else
         Jobs([](MissionController& jobs) { jobs.OnMissionDecline(); });
     }},
    {"SelectToolNone", BT::SelectToolNone, [](ButtonHandler&) { SelectTool(FPSToolType::NONE); }},
    {"SelectToolSyringe", BT::SelectToolSyringe, [](ButtonHandler&) { SelectTool(FPSToolType::SYRINGE); }},
    {"SelectToolDefibrillator", BT::SelectToolDefibrillator,
     [](ButtonHandler&) { SelectTool(FPSToolType::DEFIBRILLATOR); }},
    {"SelectToolMedkit", BT::SelectToolMedkit, [](ButtonHandler&) { SelectTool(FPSToolType::MED_KIT); }},
    {"SelectToolStretcher", BT::SelectToolStretcher,
     [](ButtonHandler&) { SelectTool(FPSToolType::STRETCHER); }},
    {"OpenTools", BT::OpenTools,
     [](ButtonHandler&) { Game([](GameManager& g) { g.Hands.ToggleToolsPanel(); }); }},
    {"UseTool", BT::UseTool, [](ButtonHandler&) { Game([](GameManager& g) { g.UseTool(); }); }},
    {"SelectBike5", BT::SelectBike5, [](ButtonHandler&) { SelectVehicle(4); }},
    {"OpenBackScreen", BT::OpenBackScreen,
     [](ButtonHandler&) { Game([](GameManager& g) { g.ToggleBackscreen(); }); }},
    {"AdPersonalisationContinuePersonalised", BT::AdPersonalisationContinuePersonalised,
     [](ButtonHandler&) { Game([](GameManager& g) { g.ContinuePastAdPersonalisation(); }); }},
    // The consent flow these two belong to does not exist in this build.
    {"AdPersonalisationTogglePersonalisation", BT::AdPersonalisationTogglePersonalisation, NoAction},
    {"AdPersonalisationTogglePreferences", BT::AdPersonalisationTogglePreferences, NoAction},
    {"SelectBike6", BT::SelectBike6, [](ButtonHandler&) { SelectVehicle(5); }},
    {"SelectBike7", BT::SelectBike7, [](ButtonHandler&) { SelectVehicle(6); }},
    {"SelectBike8", BT::SelectBike8, [](ButtonHandler&) { SelectVehicle(7); }},
    {"SkipClickLock", BT::SkipClickLock, NoAction},  // this build shows no click-lock overlay
    {"ToggleDoors", BT::ToggleDoors, ToggleDoors},
    {"UseInteract", BT::UseInteract, [](ButtonHandler&) { Game([](GameManager& g) { g.UseInteract(); }); }},
    {"SelectToolOxygen", BT::SelectToolOxygen, [](ButtonHandler&) { SelectTool(FPSToolType::OXYGEN); }},
    {"ToggleMuteHeartrateMonitor", BT::ToggleMuteHeartrateMonitor, ToggleMuteHeartrateMonitor},
    {"DebugSwapMission", BT::DebugSwapMission,
     [](ButtonHandler&) { Jobs([](MissionController& jobs) { jobs.SwapMission(); }); }},
};

// Searches by value instead of indexing, because the gaps in the numbering shift the rows:
// ExitVehicle is 35 but sits at index 34. The pointer leads into the constant table, so it stays
// valid; null means the value has no row, as with 49.
const Row* FindRow(BT type) {
  for (const Row& row : Rows)
    if (row.type == type) return &row;
  return nullptr;
}

// OnRelease is listed so that its name resolves, although no trigger method tests for it.
constexpr std::pair<std::string_view, ButtonHandler::EventType> EventNames[] = {
    {"OnClick", ButtonHandler::EventType::OnClick},
    {"OnPress", ButtonHandler::EventType::OnPress},
    {"OnRelease", ButtonHandler::EventType::OnRelease},
    {"OnDoubleClick", ButtonHandler::EventType::OnDoubleClick},
    {"OnUpdateWhilePressed", ButtonHandler::EventType::OnUpdateWhilePressed},
};

/// Where button sounds are played: the player's camera (the origin without one).
Vector3 PlayerCameraPosition() {
  const CameraManager* camera = CameraManager::Instance;
  // The camera manager may exist without a main camera, so both are checked before the transform
  // is read.
  const Camera* main = camera ? camera->MainCamera.Get() : nullptr;
  return main ? main->GetTransform().Position() : Vector3();
}

}  // namespace

// Compares whole names including case: "PauseGame" is found, "pausegame" is not. Rows with a null
// action are found too.
std::optional<ButtonHandler::ButtonType> ButtonHandler::ButtonTypeFromName(std::string_view name) {
  for (const Row& row : Rows)
    if (row.name == name) return row.type;
  return std::nullopt;
}

// The returned view points at a string literal in the table, so the caller may keep it. For
// example, 35 gives "ExitVehicle" and 34 gives nothing.
std::optional<std::string_view> ButtonHandler::ButtonTypeName(ButtonType type) {
  if (const Row* row = FindRow(type)) return row->name;
  return std::nullopt;
}

std::optional<ButtonHandler::EventType> ButtonHandler::EventTypeFromName(std::string_view name) {
  for (const auto& [text, value] : EventNames)
    if (text == name) return value;
  return std::nullopt;
}

// ---- triggers ---------------------------------------------------------------------------------

void ButtonHandler::OnClick() {
  if (ButtonEventType == EventType::OnClick) CallEvent();
}

// The held state is recorded whatever the event type, since Update relies on it. The action runs
// on the way down only, not when the touch is lifted.
void ButtonHandler::OnPress(bool down) {
  isPressDown = down;
  if (ButtonEventType == EventType::OnPress && down) CallEvent();
}

void ButtonHandler::OnDoubleClick() {
  if (ButtonEventType == EventType::OnDoubleClick) CallEvent();
}

// Goes through the full dispatch once per frame while held, so feedback that is switched on
// repeats along with the action.
void ButtonHandler::Update() {
  if (ButtonEventType == EventType::OnUpdateWhilePressed && isPressDown) CallEvent();
}

// A control hidden while held must not go on repeating.
void ButtonHandler::OnDisable() { isPressDown = false; }

// ---- dispatch ---------------------------------------------------------------------------------

void ButtonHandler::CallEvent() {
  const Row* row = FindRow(ButtonActionType);
  // Catches both a value without a row and a row whose action is null, such as ToggleSirenWail.
  if (!row || !row->action) {
    Log::Warning("Unknown button action!");
    return;
  }
  // The action receives the button so that it can change the control itself, as ToggleSiren does
  // with the opacity.
  row->action(*this);
  // Feedback does not depend on the outcome: a tap on a vehicle that cannot be used still pulses
  // when haptics are on.
  if (DoHapticFeedback) Haptics::Pulse();
  if (DoAudioFeedback && SoundManager::Instance)
    SoundManager::Instance->PlaySound(SoundManager::SoundList::AudioFeedback, PlayerCameraPosition(), 1.0f,
                                      1.0f, false);
}

}  // namespace sv
