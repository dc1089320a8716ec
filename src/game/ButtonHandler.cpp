#include "game/ButtonHandler.h"

#include <string>
#include <utility>

#include "game/GameManager.h"
#include "game/SensitivityBarHandler.h"
#include "input/AccelerometerManager.h"
#include "input/InputManager.h"
#include "persistence/SaveDataManager.h"
#include "platform/core/Log.h"
#include "platform/services/DeviceServices.h"
#include "platform/ui/UIWidget.h"
#include "screens/MessagePopupManager.h"
#include "screens/ScreenManager.h"

namespace sv {
namespace {

using ScreenType = ScreenManager::ScreenType;
using BT = ButtonHandler::ButtonType;

constexpr std::pair<std::string_view, BT> ButtonNames[] = {
    {"GoMainMenu", BT::GoMainMenu},
    {"MoreGames", BT::MoreGames},
    {"NextCameraAngle", BT::NextCameraAngle},
    {"ResetVehiclePosition", BT::ResetVehiclePosition},
    {"PauseGame", BT::PauseGame},
    {"UnPauseGame", BT::UnPauseGame},
    {"PopupMessageYesButton", BT::PopupMessageYesButton},
    {"PopupMessageNoButton", BT::PopupMessageNoButton},
    {"FlipVehicle", BT::FlipVehicle},
    {"BackscreenQuit", BT::BackscreenQuit},
    {"BackscreenResume", BT::BackscreenResume},
    {"BackscreenRate", BT::BackscreenRate},
    {"ToggleSirenStinger", BT::ToggleSirenStinger},
    {"ToggleSirenWail", BT::ToggleSirenWail},
    {"ToggleSirenYelp", BT::ToggleSirenYelp},
    {"ToggleSirenOff", BT::ToggleSirenOff},
    {"SelectJoystickControls", BT::SelectJoystickControls},
    {"SelectTiltControls", BT::SelectTiltControls},
    {"ChangeControls", BT::ChangeControls},
    {"StartGameMap1", BT::StartGameMap1},
    {"StartGameMap2", BT::StartGameMap2},
    {"GoLevelSelect", BT::GoLevelSelect},
    {"SelectBike1", BT::SelectBike1},
    {"SelectBike2", BT::SelectBike2},
    {"SelectBike3", BT::SelectBike3},
    {"SelectBike4", BT::SelectBike4},
    {"ShowBikeSelect", BT::ShowBikeSelect},
    {"DoRefuel", BT::DoRefuel},
    {"ShowAboutDialog", BT::ShowAboutDialog},
    {"ToggleHandedMode", BT::ToggleHandedMode},
    {"ToggleSpecialAction", BT::ToggleSpecialAction},
    {"RepairTrailer", BT::RepairTrailer},
    {"UnlinkTrailer", BT::UnlinkTrailer},
    {"RespawnTrailerItems", BT::RespawnTrailerItems},
    {"ExitVehicle", BT::ExitVehicle},
    {"EnterVehicle", BT::EnterVehicle},
    {"ToggleSiren", BT::ToggleSiren},
    {"ToggleHose", BT::ToggleHose},
    {"AcceptMission", BT::AcceptMission},
    {"DeclineMission", BT::DeclineMission},
    {"SelectToolNone", BT::SelectToolNone},
    {"SelectToolSyringe", BT::SelectToolSyringe},
    {"SelectToolDefibrillator", BT::SelectToolDefibrillator},
    {"SelectToolMedkit", BT::SelectToolMedkit},
    {"SelectToolStretcher", BT::SelectToolStretcher},
    {"OpenTools", BT::OpenTools},
    {"UseTool", BT::UseTool},
    {"SelectBike5", BT::SelectBike5},
    {"OpenBackScreen", BT::OpenBackScreen},
    {"AdPersonalisationContinuePersonalised", BT::AdPersonalisationContinuePersonalised},
    {"AdPersonalisationTogglePersonalisation", BT::AdPersonalisationTogglePersonalisation},
    {"AdPersonalisationTogglePreferences", BT::AdPersonalisationTogglePreferences},
    {"SelectBike6", BT::SelectBike6},
    {"SelectBike7", BT::SelectBike7},
    {"SelectBike8", BT::SelectBike8},
    {"SkipClickLock", BT::SkipClickLock},
    {"ToggleDoors", BT::ToggleDoors},
    {"UseInteract", BT::UseInteract},
    {"SelectToolOxygen", BT::SelectToolOxygen},
    {"ToggleMuteHeartrateMonitor", BT::ToggleMuteHeartrateMonitor},
    {"DebugSwapMission", BT::DebugSwapMission},
};

constexpr std::pair<std::string_view, ButtonHandler::EventType> EventNames[] = {
    {"OnClick", ButtonHandler::EventType::OnClick},
    {"OnPress", ButtonHandler::EventType::OnPress},
    {"OnRelease", ButtonHandler::EventType::OnRelease},
    {"OnDoubleClick", ButtonHandler::EventType::OnDoubleClick},
    {"OnUpdateWhilePressed", ButtonHandler::EventType::OnUpdateWhilePressed},
};

void SetScreen(ScreenType screen, bool closeOthers) {
  if (ScreenManager::Instance) ScreenManager::Instance->SetScreen(screen, closeOthers);
}
void Popup(std::string_view title, std::string_view body) {
  if (MessagePopupManager::Instance) MessagePopupManager::Instance->ShowMessage(title, body);
}
void Calibrate() {
  if (AccelerometerManager::Instance) AccelerometerManager::Instance->SetCalibrationAngle();
}
template <class F>
void Call(const F& link) {
  if (link) link();
}

}  // namespace

std::optional<ButtonHandler::ButtonType> ButtonHandler::ButtonTypeFromName(std::string_view name) {
  for (const auto& [text, value] : ButtonNames)
    if (text == name) return value;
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

void ButtonHandler::OnPress(bool down) {
  isPressDown = down;
  if (ButtonEventType == EventType::OnPress && down) CallEvent();
}

void ButtonHandler::OnDoubleClick() {
  if (ButtonEventType == EventType::OnDoubleClick) CallEvent();
}

void ButtonHandler::Update() {
  if (ButtonEventType == EventType::OnUpdateWhilePressed && isPressDown) CallEvent();
}

// A control hidden while held must not go on repeating.
void ButtonHandler::OnDisable() { isPressDown = false; }

// ---- dispatch ---------------------------------------------------------------------------------

void ButtonHandler::CallEvent() {
  if (!Perform()) {
    Log::Warning("Unknown button action!");
    return;
  }
  if (DoHapticFeedback) Haptics::Pulse();
  if (DoAudioFeedback && GameManager::Instance) {
    const GameManagerLinks& links = GameManager::Instance->Links;
    if (links.PlayAudioFeedback)
      links.PlayAudioFeedback(links.PlayerCameraPosition ? links.PlayerCameraPosition() : Vector3());
  }
}

bool ButtonHandler::Perform() {
  GameManager* game = GameManager::Instance;
  static const GameManagerLinks noLinks;
  const GameManagerLinks& links = game ? game->Links : noLinks;
  SaveDataManager* save = SaveDataManager::Instance;

  switch (ButtonActionType) {
    case BT::GoMainMenu:
      if (game) game->CleanupLevel();
      Call(links.SetMenuCameraMode);
      SetScreen(ScreenType::Menu, true);
      return true;
    case BT::MoreGames:
      if (game) game->OpenMoreGamesLink();
      return true;
    case BT::NextCameraAngle: Call(links.NextCameraAngle); return true;
    case BT::PauseGame:
      SetScreen(ScreenType::Pause, true);
      if (game) game->SetPausedState(true);
      return true;
    case BT::UnPauseGame:
      SetScreen(ScreenType::Ingame, true);
      Calibrate();
      SensitivityBarHandler::SaveSensitivity();
      if (game) game->SetPausedState(false);
      return true;
    case BT::PopupMessageYesButton:
      if (MessagePopupManager::Instance) MessagePopupManager::Instance->OnYesClick();
      return true;
    case BT::PopupMessageNoButton:
      if (MessagePopupManager::Instance) MessagePopupManager::Instance->OnNoClick();
      return true;
    case BT::FlipVehicle:
      Call(links.FlipVehicle);
      Call(links.RepairVehicle);
      return true;
    case BT::BackscreenQuit:
      if (game) game->RequestQuit();
      return true;
    case BT::BackscreenResume:
      if (game) game->SetBackscreenState(false);
      return true;
    case BT::BackscreenRate:
      if (game) game->OpenRateLink();
      return true;
    case BT::SelectJoystickControls: SelectControls(0); return true;
    case BT::SelectTiltControls: SelectControls(1); return true;
    case BT::ChangeControls:
      if (GameManager::IsControllerActive()) {
        SystemToast::Show("You can only change controls while playing in touch mode!");
        InputManager* input = InputManager::Instance;
        if (input && input->MainController().RefName.find("keyboard") != std::string::npos)
          input->ShowKeyboardControlHelpPopup();
      } else {
        SetScreen(ScreenType::ControlSelectAdvanced, true);
      }
      return true;
    case BT::StartGameMap1:
    case BT::StartGameMap2:
      if (game) {
        game->SetMap(ButtonActionType == BT::StartGameMap1 ? 0 : 1);
        Call(links.LoadSavedVehicleSelection);
        game->EnterGame();
        Call(links.StartMissionController);
      }
      return true;
    case BT::GoLevelSelect: Popup("Level select not setup", "Implement a level select screen!"); return true;
    case BT::SelectBike1: SelectVehicle(0); return true;
    case BT::SelectBike2: SelectVehicle(1); return true;
    case BT::SelectBike3: SelectVehicle(2); return true;
    case BT::SelectBike4: SelectVehicle(3); return true;
    case BT::SelectBike5: SelectVehicle(4); return true;
    case BT::SelectBike6: SelectVehicle(5); return true;
    case BT::SelectBike7: SelectVehicle(6); return true;
    case BT::SelectBike8: SelectVehicle(7); return true;
    case BT::ShowBikeSelect:
      if (links.InMission && links.InMission()) {
        Popup("Finish the job!", "Finish your active mission to switch ambulances!");
      } else {
        SetScreen(ScreenType::BikeSelect, false);
        if (game) game->SetPausedState(true);
      }
      return true;
    case BT::DoRefuel:
    case BT::ToggleHose:
    case BT::AdPersonalisationTogglePersonalisation:
    case BT::AdPersonalisationTogglePreferences:
    case BT::SkipClickLock:  // this build shows no click-lock overlay
      return true;
    case BT::ShowAboutDialog: Popup("About", AboutText); return true;
    case BT::ToggleHandedMode:
      if (game) game->ToggleHandedMode();
      return true;
    case BT::ExitVehicle:
    case BT::EnterVehicle:
      if (game) game->SetVehicleMode(ButtonActionType == BT::EnterVehicle);
      return true;
    case BT::ToggleSiren: ToggleSirenButton(); return true;
    case BT::AcceptMission: Call(links.AcceptMission); return true;
    case BT::DeclineMission: Call(links.DeclineMission); return true;
    case BT::SelectToolNone:
    case BT::SelectToolSyringe:
    case BT::SelectToolDefibrillator:
    case BT::SelectToolMedkit:
    case BT::SelectToolStretcher:
    case BT::SelectToolOxygen: {
      if (!game) return true;
      FPSToolType tool = FPSToolType::NONE;
      if (ButtonActionType == BT::SelectToolSyringe) tool = FPSToolType::SYRINGE;
      if (ButtonActionType == BT::SelectToolDefibrillator) tool = FPSToolType::DEFIBRILLATOR;
      if (ButtonActionType == BT::SelectToolMedkit) tool = FPSToolType::MED_KIT;
      if (ButtonActionType == BT::SelectToolStretcher) tool = FPSToolType::STRETCHER;
      if (ButtonActionType == BT::SelectToolOxygen) tool = FPSToolType::OXYGEN;
      game->SelectToolByType(tool);
      return true;
    }
    case BT::OpenTools:
      if (game)
        if (GameObject* panel = game->ToolsPanel.Get()) panel->SetActive(!panel->ActiveSelf());
      return true;
    case BT::UseTool:
      if (game) game->UseTool();
      return true;
    case BT::UseInteract:
      if (game) game->UseInteract();
      return true;
    case BT::OpenBackScreen:
      if (game) game->ToggleBackscreen();
      return true;
    case BT::AdPersonalisationContinuePersonalised:
      if (game) game->ContinuePastAdPersonalisation();
      return true;
    case BT::ToggleDoors: Call(links.ToggleDoors); return true;
    case BT::ToggleMuteHeartrateMonitor:
      // Saved with the next settings save, not here.
      if (save) save->PlayerSettings.HeartrateSoundEnabled = !save->PlayerSettings.HeartrateSoundEnabled;
      Call(links.RefreshHeartrateMonitor);
      return true;
    case BT::DebugSwapMission: Call(links.SwapMission); return true;
    case BT::ResetVehiclePosition:
    case BT::ToggleSirenStinger:
    case BT::ToggleSirenWail:
    case BT::ToggleSirenYelp:
    case BT::ToggleSirenOff:
    case BT::ToggleSpecialAction:
    case BT::RepairTrailer:
    case BT::UnlinkTrailer:
    case BT::RespawnTrailerItems: return false;
  }
  return false;  // a value outside the table
}

void ButtonHandler::SelectControls(int method) {
  const auto chosen = static_cast<GameManager::ControlMethods>(method);
  GameManager* game = GameManager::Instance;
  if (game) game->SetControlMethod(chosen);
  if (SaveDataManager* save = SaveDataManager::Instance) {
    save->PlayerAnalytics.HasSelectedControls = true;
    save->PlayerSettings.ControlMethod = chosen;
    save->SaveData();
  }
  SetScreen(ScreenType::Ingame, true);
  Calibrate();
  if (game) game->SetPausedState(false);
}

void ButtonHandler::SelectVehicle(int vehicleId) {
  GameManager* game = GameManager::Instance;
  if (!game) return;
  // The first vehicle is always usable; the others once the vehicle manager says so.
  if (vehicleId != 0 && !(game->Links.CanUseVehicle && game->Links.CanUseVehicle(vehicleId))) return;
  if (game->Links.SelectVehicle) game->Links.SelectVehicle(vehicleId);
  SetScreen(ScreenType::Ingame, true);
  game->SetPausedState(false);
}

void ButtonHandler::ToggleSirenButton() {
  const bool on = GameManager::Instance && GameManager::Instance->ToggleActiveVehicleSiren();
  if (UIWidget* widget = GetGameObject().GetComponent<UIWidget>()) widget->SetAlpha(on ? 1.0f : 0.75f);
}

}  // namespace sv
