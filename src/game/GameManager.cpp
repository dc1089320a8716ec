#include "game/GameManager.h"

#include <functional>
#include <string>
#include <utility>

#include "audio/SoundManager.h"
#include "input/AccelerometerManager.h"
#include "input/InputManager.h"
#include "input/TouchJoystick.h"
#include "persistence/SaveDataManager.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/services/DeviceServices.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITweener.h"
#include "platform/ui/UIWidget.h"
#include "screens/IngameMessageManager.h"
#include "screens/MessagePopupManager.h"
#include "screens/ScreenManager.h"

namespace sv {

GameManager* GameManager::Instance = nullptr;

namespace {
using ScreenType = ScreenManager::ScreenType;

void SetScreen(ScreenType screen, bool closeOthers) {
  if (ScreenManager::Instance) ScreenManager::Instance->SetScreen(screen, closeOthers);
}
void HideScreen(ScreenType screen) {
  if (ScreenManager::Instance) ScreenManager::Instance->HideScreen(screen);
}
bool IsTopmost(ScreenType screen) {
  return ScreenManager::Instance && ScreenManager::Instance->IsScreenTopmost(screen);
}
void SetActive(const Ref<GameObject>& object, bool active) {
  if (GameObject* go = object.Get()) go->SetActive(active);
}
void SetAllActive(const std::vector<Ref<GameObject>>& objects, bool active) {
  for (const Ref<GameObject>& o : objects) SetActive(o, active);
}
template <class F, class... A>
void Call(const F& link, A&&... args) {
  if (link) link(std::forward<A>(args)...);
}
Transform* Ask(const std::function<Transform*()>& link) { return link ? link() : nullptr; }
}  // namespace

bool GameManager::IsControllerActive() {
  return InputManager::Instance && InputManager::Instance->IsControllerActive();
}

void GameManager::ReleaseTouchControls() {
  if (TouchJoystick::Instance) TouchJoystick::Instance->ResetPosition();
  if (InputManager* input = InputManager::Instance) {
    input->SetAxis("Vertical_TouchInput", 0.0f);
    input->SetAxis("Lean_TouchInput", 0.0f);
    input->SetAxis("Horizontal_TouchInput", 0.0f);
    input->SetAxis("Acceleration", 0.0f);
  }
}

void GameManager::OnApplicationFocus(bool /*hasFocus*/) { ReleaseTouchControls(); }

void GameManager::Awake() {
  if (Instance == nullptr) Instance = this;
  // Never-sleep, run-in-background and the 60 fps target are the executable's frame-loop settings;
  // the consent subsystem that would take ShowPersonalisationScreen/HidePersonalisationScreen as its
  // show/hide requests does not exist in this build.
}

void GameManager::Start() {
  ListenToSubsystems();
  StartRoutine("StartRoutine", StartRoutineSteps());
}

void GameManager::OnDestroy() {
  StopListening();
  if (Instance == this) Instance = nullptr;
}

void GameManager::ListenToSubsystems() {
  listenedToasts = IngameMessageManager::Instance;
  listenedPopups = MessagePopupManager::Instance;
  if (IngameMessageManager* toasts = listenedToasts.Get())
    toasts->MessageShown.Subscribe(this, &GameManager::PlayNotificationBeep);
  if (MessagePopupManager* popups = listenedPopups.Get())
    popups->MessageShown.Subscribe(this, &GameManager::PlayNotificationBeep);
}

void GameManager::StopListening() {
  if (IngameMessageManager* toasts = listenedToasts.Get())
    toasts->MessageShown.Unsubscribe(this, &GameManager::PlayNotificationBeep);
  if (MessagePopupManager* popups = listenedPopups.Get())
    popups->MessageShown.Unsubscribe(this, &GameManager::PlayNotificationBeep);
}

// Every toast and every dialog announces itself with the same short beep.
void GameManager::PlayNotificationBeep() {
  if (SoundManager* sound = SoundManager::Instance)
    sound->PlaySound(SoundManager::SoundList::NotificationBeep, 1.0f, 1.0f, false);
}

Routine GameManager::StartRoutineSteps() {
  co_await WaitForNextFrame();
  // No consent flow exists in this build, so the menu comes up at once.
  SetScreen(ScreenType::Menu, true);
  ApplyStoredSettings();
}

void GameManager::ApplyStoredSettings() {
  const SettingsStore settings =
      SaveDataManager::Instance ? SaveDataManager::Instance->PlayerSettings : SettingsStore{};
  SetControlMethod(settings.ControlMethod);
  // As a user action, so the settings record is saved once at every start.
  SetHandedMode(settings.IsRightHanded, true);
  const float stored = settings.RotationSensitivity;
  RotationSensitivity = (stored >= 10.0f && stored <= 100.0f) ? stored : 50.0f;
}

std::optional<FPSTool> GameManager::Stretcher() const {
  for (const FPSTool& tool : Tools)
    if (tool.ToolType == FPSToolType::STRETCHER) return tool;
  return std::nullopt;
}

// ---- pause, mute, back screen ----------------------------------------------------------------

void GameManager::SetPausedState(bool PauseState) {
  if (isPaused == PauseState) return;
  isPaused = PauseState;
  if (PauseState) {
    MutedStateBeforePause = isMuted;
    TimescaleBeforePause = Time::TimeScale();
    SetMutedState(true);
    Time::SetTimeScale(0.0f);
  } else {
    Time::SetTimeScale(TimescaleBeforePause);
    TimeSincePaused = 0.0f;
    SetMutedState(MutedStateBeforePause);
  }
}

void GameManager::SetMutedState(bool MutedState) {
  if (isMuted == MutedState) return;
  isMuted = MutedState;
  Call(Links.MuteSirens, MutedState);
  if (SoundManager* sound = SoundManager::Instance) {
    // The sound manager drives the same mixer and also honours the player's sound setting on unmute.
    if (MutedState)
      sound->TempMuteSound();
    else
      sound->TempUnmuteSound();
  } else if (MainAudioMixer) {
    MainAudioMixer->SetFloat("MasterVolume", MutedState ? -80.0f : 0.0f);
  }
}

void GameManager::SetBackscreenState(bool BackscreenState) {
  if (isBackscreenOpen == BackscreenState) return;
  isBackscreenOpen = BackscreenState;
  if (BackscreenState) {
    WasPausedBeforeBackscreen = isPaused;
    SetPausedState(true);
    SetScreen(ScreenType::Backscreen, false);
  } else {
    SetPausedState(WasPausedBeforeBackscreen);
    HideScreen(ScreenType::Backscreen);
  }
  // IAS_Manager::RefreshBanners(Square, false) joins here once house ads exist.
}

// ---- every frame -----------------------------------------------------------------------------

void GameManager::Update() {
  const float dt = Time::DeltaTime();
  if (IsTopmost(ScreenType::Ingame)) TimeSinceLevelEnter += dt;
  TimeSincePaused += dt;
  InputManager* input = InputManager::Instance;
  if (!input) return;
  // The busy flag is checked first: asking for the key uses the press up, and the controller prompt
  // that set the flag wants it.
  if (!IsBackButtonBusy && input->GetBackscreenKey()) OnBackKey();
  if (input->IsControllerActive() && IsTopmost(ScreenType::Ingame)) {
    const bool left = input->GetLeftButton();
    const bool top = input->GetTopButton();
    const bool right = input->GetRightButton();
    OnControllerButtons(left, top, right);
  }
}

void GameManager::OnBackKey() {
  if (IsBackButtonBusy) return;
  Haptics::Pulse();
  if (!IsTopmost(ScreenType::Ingame) || isPaused) {
    ToggleBackscreen();
  } else {
    SetScreen(ScreenType::Pause, true);
    SetPausedState(true);
  }
}

void GameManager::OnControllerButtons(bool leftPressed, bool topPressed, bool rightPressed) {
  if (!IsTopmost(ScreenType::Ingame)) return;
  if (leftPressed && Links.NextCameraAngle) Links.NextCameraAngle();
  if (topPressed) SetVehicleMode(!isInVehicleMode);
  if (rightPressed && isInVehicleMode) ToggleActiveVehicleSiren();
}

bool GameManager::ToggleActiveVehicleSiren() {
  if (!Links.HasActiveVehicleGotSiren) return false;
  constexpr int None = 0;
  constexpr int Stinger = 1;
  if (!Links.HasActiveVehicleGotSiren()) {
    if (Links.ChangeSirenType) Links.ChangeSirenType(None);
    if (MessagePopupManager::Instance)
      MessagePopupManager::Instance->ShowMessage("Vehicle does not have a siren attached!",
                                                 "This vehicle does not have a siren!");
    return false;
  }
  const bool wasOn = Links.IsActiveVehicleSirenOn && Links.IsActiveVehicleSirenOn();
  if (Links.ChangeSirenType) Links.ChangeSirenType(wasOn ? None : Stinger);
  return Links.IsActiveVehicleSirenOn ? Links.IsActiveVehicleSirenOn() : !wasOn;
}

void GameManager::RequestQuit() {
  if (!quitRequested) Log::Info("game: quit requested");
  quitRequested = true;
}

// ---- maps and levels -------------------------------------------------------------------------

void GameManager::SetMap(int MapID) {
  if (MapID < 0 || MapID >= static_cast<int>(MapObjects.size())) {
    Log::Warning("game: no map with ID " + std::to_string(MapID) + "; the active map stays " +
                 std::to_string(activeMapID));
    return;
  }
  activeMapID = MapID;
  SetAllActive(MapObjects, false);
  SetActive(MapObjects[static_cast<size_t>(MapID)], true);
  // TrafficLaneManagerRuntime::SetActiveMap(MapID) joins here once the traffic runtime exists.
}

void GameManager::EnterGame() { StartRoutine("EnterGame", LevelEntryRoutine()); }

Routine GameManager::LevelEntryRoutine() {
  Call(Links.HideAllVehicles);
  SetScreen(ScreenType::Loading, true);
  // IAS_Manager::RefreshBanners(Square, false) joins here once house ads exist.
  // Real-time waits, so the entry goes on while the time scale is 0.
  co_await WaitForSecondsRealtime(0.5);
  co_await WaitForSecondsRealtime(0.5);
  for (int i = 0; i < 10; ++i) co_await WaitForEndOfFrame();
  co_await WaitForNextFrame();

  TimeSinceLevelEnter = 0.0f;
  const Transform* spawn = activeMapID < static_cast<int>(SpawnPositions.size())
                               ? SpawnPositions[static_cast<size_t>(activeMapID)].Get()
                               : nullptr;
  if (spawn)
    Call(Links.SpawnActiveVehicle, spawn->Position(), spawn->Rotation());
  else
    Log::Warning("game: map " + std::to_string(activeMapID) +
                 " has no spawn point; the vehicle stays hidden");
  Call(Links.SaveDriveDistance);
  if (AccelerometerManager::Instance) AccelerometerManager::Instance->SetCalibrationAngle();
  co_await WaitForNextFrame();

  SetVehicleMode(true);
  Call(Links.ReapplyCameraAngle);
  Call(Links.SetInitialCamera, Ask(Links.ActiveVehicleCameraAnchor));
  const bool hasSelectedControls =
      SaveDataManager::Instance && SaveDataManager::Instance->PlayerAnalytics.HasSelectedControls;
  const bool askControls =
      (AlwaysAskControlSelection && !IsControllerActive()) ||
      (!AlwaysAskControlSelection && AskControlSelectionFirstLaunch && !hasSelectedControls);
  if (askControls) {
    // The control question comes in place of the vehicle or in-game screen; its buttons show the
    // in-game screen and unpause.
    SetScreen(ScreenType::ControlSelect, true);
    SetPausedState(true);
  } else if (AlwaysAskVehicleSelection) {
    SetScreen(ScreenType::BikeSelect, true);
    SetPausedState(true);
  } else {
    SetScreen(ScreenType::Ingame, true);
  }
  co_await WaitForNextFrame();

  SetActive(DoctorMenuModel, false);
}

void GameManager::CleanupLevel() {
  SetPausedState(false);
  if (Links.SetMenuCameraMode) Links.SetMenuCameraMode();
  Call(Links.CleanupLevelVehicles);
  // TrafficLaneManagerRuntime::ClearMonitoredTransforms() joins here once the traffic runtime exists.
  // NewAmbulanceMissionManager::Lose and MissionController::FinishMission(false) join here once
  // missions exist.
  ReleaseTouchControls();
  // QTEManager::FailQTE() joins here once the medical mini-games exist.
}

void GameManager::SeamlessTeleport(Vector3 MovementAmount) {
  // The vehicle may land a little higher or lower than asked (dropped onto the ground); the camera
  // moves by what the vehicle really moved, so it does not swing.
  const Vector3 used =
      Links.SeamlessTeleportVehicle ? Links.SeamlessTeleportVehicle(MovementAmount) : MovementAmount;
  Call(Links.CameraSeamlessTeleport, used);
}

// ---- driving and walking ---------------------------------------------------------------------

void GameManager::SetVehicleMode(bool WantVehicleMode) {
  // PlayerHandler::BlockMovement = false joins here once the on-foot player exists.
  if (!WantVehicleMode && CanExitVehicle && !CanExitVehicle()) {
    if (IngameMessageManager::Instance)
      IngameMessageManager::Instance->ShowMessage("Driver door blocked! Cannot get out of vehicle here.",
                                                  5.0f, 1.0f, false);
    return;
  }
  isInVehicleMode = WantVehicleMode;
  SetAllActive(VehicleModeUI, WantVehicleMode);
  SetAllActive(WalkingModeUI, !WantVehicleMode);
  Call(Links.SetIngameCameraMode, WantVehicleMode);
  // PlayerHandler::SetSpawnPosition(ExitTransform) and the player object's activation (walking only)
  // join here once the on-foot player and vehicles exist.
  if (WantVehicleMode) {
    SetActive(ToolsPanel, false);
    SelectToolByType(FPSToolType::NONE);
  }
  Call(Links.ApplyVehicleMode, WantVehicleMode);
  // The traffic's monitoring of the player's camera and the mission's return-to-vehicle hint join here
  // once the traffic runtime and the missions exist.
  SoundManager* sound = SoundManager::Instance;
  if (WantVehicleMode) {
    Call(Links.CancelBrakeCar);
    const Transform* container = Ask(Links.ActiveVehicleTransform);
    if (sound && container)
      sound->PlaySound(SoundManager::SoundList::EnterVehicle, container->Position(), 1.0f, 1.0f, false);
  } else {
    Call(Links.BrakeCar);
    // The player stands at the exit point once out, so that is where the door sounds.
    const Transform* exit = Ask(Links.ActiveVehicleExitTransform);
    if (sound && exit)
      sound->PlaySound(SoundManager::SoundList::ExitVehicle, exit->Position(), 1.0f, 1.0f, false);
  }
  if (InputManager* input = InputManager::Instance) {
    // The pedal still held from before the switch must not drive the vehicle or the player on.
    input->BlockAcceleration = true;
    input->SetAxis("Vertical_TouchInput", 0.0f);
    input->SetAxis("Horizontal_TouchInput", 0.0f);
  }
}

void GameManager::CarDestroyed() {
  if (!isInVehicleMode) SetVehicleMode(true);
  // The respawn (CleanupLevel, EnterGame, the jobs restarted) is the vehicle manager's.
  if (Links.FlipVehicle) Links.FlipVehicle();
}

void GameManager::HandleTuchingPeople() {
  if (peopleHitTriggered || !MessagePopupManager::Instance) return;
  peopleHitTriggered = true;
  Ref<GameManager> self(this);
  MessagePopupManager::Instance->ShowMessage(
      "Mission Failed", "The ambulance is supposed to protect civilians. Do not drive recklessly.", [self] {
        // MissionController::LoseWithWarningAndAction("Avoid collisions with civilians.", no action) joins
        // here once missions exist.
        if (GameManager* manager = self.Get()) manager->peopleHitTriggered = false;
      });
}

// ---- tools -----------------------------------------------------------------------------------

void GameManager::SelectToolByType(FPSToolType toolType) {
  // The stretcher's "a person lies on it" check (the "Person still on stretcher!" popup with "Walk up
  // to the rear doors of your ambulance to load the injured person!") joins here once the stretcher
  // exists; PlayerHandler::AnimatorEnabled's check joins here once the on-foot player exists.
  SetActive(ToolsPanel, false);
  SelectedTool = toolType;
  for (const FPSTool& tool : Tools) SetActive(tool.ToolObject, tool.ToolType == toolType);
}

// ---- control method and layout ---------------------------------------------------------------

void GameManager::SetControlMethod(ControlMethods InMethod) {
  SelectedControlMethod = InMethod;
  if (!IsControllerActive()) {
    SetActive(ButtonControlsContainer, InMethod == ControlMethods::Joystick);
    SetActive(TiltControlsContainer, InMethod == ControlMethods::Tilt);
  }
  HideScreen(ScreenType::ControlSelect);
}

void GameManager::SetTouchUIMode() {
  SetAllActive(ControllerInputDisableObjects, true);
  SetAllActive(ControllerInputEnableObjects, false);
  SetControlMethod(SaveDataManager::Instance ? SaveDataManager::Instance->PlayerSettings.ControlMethod
                                             : SelectedControlMethod);
}

void GameManager::SetControllerUIMode() {
  SetAllActive(ControllerInputDisableObjects, false);
  SetAllActive(ControllerInputEnableObjects, true);
}

void GameManager::SetHandedMode(bool WantRightHandedMode, bool IsUserAction) {
  IsRightHandedMode = WantRightHandedMode;
  SetAllActive(RightHandedObjects, WantRightHandedMode);
  SetAllActive(LeftHandedObjects, !WantRightHandedMode);
  if (UILabel* label = HandedModeLabel.Get())
    label->SetText(std::string("Switch to ") + (WantRightHandedMode ? "left" : "right") + " handed mode");
  if (IsUserAction && SaveDataManager::Instance) {
    SaveDataManager::Instance->PlayerSettings.IsRightHanded = WantRightHandedMode;
    SaveDataManager::Instance->SaveSingle(SaveDataManager::SaveDataTypes::SavedData_Settings);
  }
}

// ---- flashing hints --------------------------------------------------------------------------

void GameManager::SetFlashState(UITweener* tween, bool IsFlashing) {
  if (!tween) return;
  if (IsFlashing) {
    tween->PlayForward();
    return;
  }
  tween->ResetToBeginning();
  tween->SetEnabled(false);
  if (UIWidget* widget = tween->GetGameObject().GetComponent<UIWidget>()) widget->SetColor(Color::black());
}

void GameManager::SetIngameBikeSelectFlashState(bool IsFlashing) {
  SetFlashState(BikeSelectFlash.Get(), IsFlashing);
}
void GameManager::SetIngameRespawnButtonFlashState(bool IsFlashing) {
  SetFlashState(RespawnButtonFlash.Get(), IsFlashing);
}
void GameManager::SetIngameUnlinkTrailerButtonFlashState(bool IsFlashing) {
  SetFlashState(UnlinkTrailerButtonFlash.Get(), IsFlashing);
}
void GameManager::SetIngameRepairTrailerButtonFlashState(bool IsFlashing) {
  SetFlashState(RepairTrailerButtonFlash.Get(), IsFlashing);
}

// ---- the rest --------------------------------------------------------------------------------

float GameManager::GetRotationSensitivity() const {
  return GameState::For(GetScene()).GetRotationSensitivity();
}

void GameManager::SetMissionDebugMode(bool debugMode) {
  // MissionController::ForceSetDebugMissionWaitTime(debugMode) joins here once missions exist.
  SetActive(swapMissionDebugButton, debugMode);
}

void GameManager::OpenMoreGamesLink() {
  // The device services' store-page function joins here once they exist.
  Log::Info("game: the more-games store page is not available in this build");
}

void GameManager::OpenRateLink() {
  // The device services' store-page function joins here once they exist.
  Log::Info("game: the rating store page is not available in this build");
}

void GameManager::ShowPersonalisationScreen() { SetScreen(ScreenType::AdPersonalisation, false); }
void GameManager::HidePersonalisationScreen() { HideScreen(ScreenType::AdPersonalisation); }
void GameManager::ContinuePastAdPersonalisation() { SetScreen(ScreenType::Menu, true); }

// Quit reports drive distances to analytics once the vehicle manager keeps them.

}  // namespace sv
