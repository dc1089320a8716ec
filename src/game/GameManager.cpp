#include "game/GameManager.h"

#include <string>

#include "audio/SoundManager.h"
#include "fire/FireCollisionDetector.h"
#include "fire/FireMissionManager.h"
#include "game/OnFootKeys.h"
#include "houseads/IAS_Manager.h"
#include "input/AccelerometerManager.h"
#include "input/InputManager.h"
#include "input/TouchJoystick.h"
#include "medical/QTEManager.h"
#include "missions/MissionController.h"
#include "missions/NewAmbulanceMissionManager.h"
#include "missions/WheeledStretcher.h"
#include "persistence/SaveDataManager.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/net/OpenUrl.h"
#include "platform/services/DeviceServices.h"
#include "player/CameraManager.h"
#include "player/InteriorController.h"
#include "player/PlayerHandler.h"
#include "screens/IngameMessageManager.h"
#include "screens/MessagePopupManager.h"
#include "screens/ScreenManager.h"
#include "vehicles/VehicleManager.h"

namespace sv {

GameManager* GameManager::Instance = nullptr;

namespace {
using ScreenType = ScreenManager::ScreenType;
using CameraMode = CameraManager::CameraMode;

void SetScreen(ScreenType screen, bool closeOthers) {
  if (ScreenManager::Instance) ScreenManager::Instance->SetScreen(screen, closeOthers);
}
void HideScreen(ScreenType screen) {
  if (ScreenManager::Instance) ScreenManager::Instance->HideScreen(screen);
}
/// The ambulance jobs' driver, reached through the mission controller that owns the call cycle.
NewAmbulanceMissionManager* JobDriver() {
  return MissionController::Instance ? MissionController::Instance->ambulanceMissionManager.Get() : nullptr;
}
bool IsTopmost(ScreenType screen) {
  return ScreenManager::Instance && ScreenManager::Instance->IsScreenTopmost(screen);
}
void SetActive(const Ref<GameObject>& object, bool active) {
  if (GameObject* go = object.Get()) go->SetActive(active);
}
void SetCameraMode(CameraMode mode) {
  if (CameraManager::Instance) CameraManager::Instance->SetCameraMode(mode);
}
void PlaySoundAt(SoundManager::SoundList sound, const Transform* where) {
  if (SoundManager::Instance && where)
    SoundManager::Instance->PlaySound(sound, where->Position(), 1.0f, 1.0f, false);
}
}  // namespace

bool GameManager::IsControllerActive() {
  return InputManager::Instance && InputManager::Instance->IsControllerActive();
}

void GameManager::ReleaseTouchControls() {
  if (TouchJoystick::Instance) TouchJoystick::Instance->ResetPosition();
  if (InputManager* input = InputManager::Instance) {
    input->SetAxis(NamedAxis::Vertical_TouchInput, 0.0f);
    input->SetAxis(NamedAxis::Lean_TouchInput, 0.0f);
    input->SetAxis(NamedAxis::Horizontal_TouchInput, 0.0f);
    input->SetAxis(NamedAxis::Acceleration, 0.0f);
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
  subscriptions.Clear();
  if (Instance == this) Instance = nullptr;
}

Routine GameManager::StartRoutineSteps() {
  co_await WaitForNextFrame();
  // No consent flow exists in this build, so the menu comes up at once.
  SetScreen(ScreenType::Menu, true);
  ApplyStoredSettings();
}

void GameManager::ApplyStoredSettings() {
  SaveDataManager* save = SaveDataManager::Instance;
  const SettingsStore settings = save ? save->PlayerSettings : SettingsStore{};
  ControlMethods method = settings.ControlMethod;
  // A method the game does not know (a save edited by hand) would hide both the joystick and the
  // tilt controls: the joystick stands in, and the record is put right with the save below.
  if (method != ControlMethods::Joystick && method != ControlMethods::Tilt) {
    Log::Warning("game: the stored control method " + std::to_string(static_cast<int>(method)) +
                 " is not one the game knows; steering with the joystick");
    method = ControlMethods::Joystick;
    if (save) save->SetControlMethod(method);
  }
  SetControlMethod(method);
  // As a user action, so the settings record is saved once at every start.
  SetHandedMode(settings.IsRightHanded, true);
  const float stored = settings.RotationSensitivity;
  RotationSensitivity = (stored >= 10.0f && stored <= 100.0f) ? stored : 50.0f;
}

// ---- what the subsystems tell the flow ---------------------------------------------------------

void GameManager::ListenToSubsystems() {
  if (IngameMessageManager* toasts = IngameMessageManager::Instance)
    subscriptions.Add(*toasts, toasts->MessageShown, this, &GameManager::PlayNotificationBeep);
  if (MessagePopupManager* popups = MessagePopupManager::Instance)
    subscriptions.Add(*popups, popups->MessageShown, this, &GameManager::PlayNotificationBeep);
  if (InputManager* input = InputManager::Instance)
    subscriptions.Add(*input, input->ControllerActiveChanged, this, &GameManager::OnControllerActiveChanged);
  if (VehicleManager* v = VehicleManager::Instance) {
    subscriptions.Add(*v, v->CarDestroyed, this, &GameManager::CarDestroyed);
    subscriptions.Add(*v, v->RespawnRequested, this, &GameManager::RespawnVehicle);
    subscriptions.Add(*v, v->LeftPlayArea, this, &GameManager::SeamlessTeleport);
    subscriptions.Add(*v, v->VehicleUnlocked, this, &GameManager::OnVehicleUnlocked);
    subscriptions.Add(*v, v->TrailerTorn, this, &GameManager::OnTrailerTorn);
    subscriptions.Add(*v, v->PedestrianHit, this, &GameManager::HandleTuchingPeople);
    subscriptions.Add(*v, v->CrashedWithPatient, this, &GameManager::OnCrashedWithPatient);
  }
  if (MissionController* jobs = MissionController::Instance)
    subscriptions.Add(*jobs, jobs->MissionAccepted, this, &GameManager::OnMissionAccepted);
  for (FireCollisionDetector* party : GetScene().FindObjectsOfType<FireCollisionDetector>(true))
    subscriptions.Add(*party, party->TouchedFire, this, &GameManager::OnTouchedFire);
  if (WheeledStretcher* stretcher = WheeledStretcher::Instance) {
    subscriptions.Add(*stretcher, stretcher->LoadedIntoAmbulance, this,
                      &GameManager::OnPatientLoadedIntoAmbulance);
    subscriptions.Add(*stretcher, stretcher->StowedAway, this, &GameManager::OnStretcherStowedAway);
  }
  ShowMiniGamePrompts();
}

// The patient is inside: the stretcher is put down and the player is back at the wheel.
void GameManager::OnPatientLoadedIntoAmbulance() {
  SelectToolByType(FPSToolType::NONE);
  SetVehicleMode(true);
}

// The job that used the stretcher is over: the hands are empty again.
void GameManager::OnStretcherStowedAway() { SelectToolByType(FPSToolType::NONE); }

void GameManager::ShowMiniGamePrompts() const {
  QTEManager* qte = QTEManager::Instance;
  if (!qte || !InputManager::Instance) return;
  MiniGameInput::PromptKeys keys = MiniGameInput::PromptsFor(*InputManager::Instance);
  qte->SetPromptKeys(std::move(keys.Confirm), std::move(keys.Move));
}

// An accepted call puts the player back behind the wheel.
void GameManager::OnMissionAccepted() {
  if (!IsInVehicleMode()) SetVehicleMode(true);
}

// Flames reached the player on foot: an ambulance job under way fails (once, with its dialog).
void GameManager::OnTouchedFire() {
  if (MissionController* jobs = MissionController::Instance) jobs->LoseFromFire();
}

// A crash with a patient aboard costs the patient time.
void GameManager::OnCrashedWithPatient() {
  if (MissionController* jobs = MissionController::Instance) jobs->Damage();
}

// Every toast and every dialog announces itself with the same short beep.
void GameManager::PlayNotificationBeep() {
  if (SoundManager* sound = SoundManager::Instance)
    sound->PlaySound(SoundManager::SoundList::NotificationBeep, 1.0f, 1.0f, false);
}

// The respawn of a flipped or wrecked vehicle: back to the map's spawn point with a fresh job.
void GameManager::RespawnVehicle() {
  CleanupLevel();
  EnterGame();
  if (MissionController* jobs = MissionController::Instance) {
    jobs->SwapMission();
    jobs->StartMissionController();
  }
}

// A newly usable vehicle makes the selection button flash until the selection screen opens.
void GameManager::OnVehicleUnlocked(int /*vehicleId*/) { SetIngameBikeSelectFlashState(true); }

void GameManager::OnTrailerTorn(bool firstInRun) {
  if (firstInRun) SetIngameRepairTrailerButtonFlashState(true);
}

void GameManager::OnControllerActiveChanged(bool isActive) {
  if (isActive)
    SetControllerUIMode();
  else
    SetTouchUIMode();
  ShowMiniGamePrompts();
  // A pad taking over answers the level entry's control question: play goes on with it, as after a
  // choice (the question paused the game, and the pad has no button for it).
  if (isActive && ScreenManager::Instance && ScreenManager::Instance->IsScreenActive(ScreenType::ControlSelect)) {
    SetScreen(ScreenType::Ingame, true);
    if (AccelerometerManager::Instance) AccelerometerManager::Instance->SetCalibrationAngle();
    SetPausedState(false);
  }
}

// ---- pause, mute, back screen ----------------------------------------------------------------

void GameManager::SetPausedState(bool PauseState) {
  GameState& state = State();
  if (state.IsPaused == PauseState) return;
  state.IsPaused = PauseState;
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
  if (VehicleManager* vehicles = VehicleManager::Instance) vehicles->MuteSirens(MutedState);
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
    WasPausedBeforeBackscreen = IsPaused();
    SetPausedState(true);
    SetScreen(ScreenType::Backscreen, false);
  } else {
    SetPausedState(WasPausedBeforeBackscreen);
    HideScreen(ScreenType::Backscreen);
  }
  IAS_Manager::RefreshBanners(IASAdSize::Square, false);
}

// ---- every frame -----------------------------------------------------------------------------

void GameManager::Update() {
  const float dt = Time::DeltaTime();
  if (IsTopmost(ScreenType::Ingame)) TimeSinceLevelEnter += dt;
  TimeSincePaused += dt;
  if (PlayerHandler* player = Player.Get()) player->RotationSensitivity = RotationSensitivity;
  InputManager* input = InputManager::Instance;
  if (!input) return;
  if (QTEManager* qte = QTEManager::Instance) qte->SetInputs(miniGameInput.Read(*input));
  // The busy flag is checked first: asking for the key uses the press up, and the controller prompt
  // that set the flag wants it.
  if (!IsBackButtonBusy && input->GetBackscreenKey()) OnBackKey();
  if (input->IsControllerActive() && IsTopmost(ScreenType::Ingame)) {
    const bool left = input->GetLeftButton();
    const bool top = input->GetTopButton();
    const bool right = input->GetRightButton();
    OnControllerButtons(left, top, right);
  }
  if (IsTopmost(ScreenType::Ingame)) ReadOnFootKeys(*this, *input);
}

void GameManager::OnBackKey() {
  if (IsBackButtonBusy) return;
  Haptics::Pulse();
  if (!IsTopmost(ScreenType::Ingame) || IsPaused()) {
    ToggleBackscreen();
  } else {
    SetScreen(ScreenType::Pause, true);
    SetPausedState(true);
  }
}

void GameManager::OnControllerButtons(bool leftPressed, bool topPressed, bool rightPressed) {
  if (!IsTopmost(ScreenType::Ingame)) return;
  if (leftPressed && CameraManager::Instance) CameraManager::Instance->NextCameraAngle();
  if (topPressed) SetVehicleMode(!IsInVehicleMode());
  if (rightPressed && IsInVehicleMode()) ToggleActiveVehicleSiren();
}

bool GameManager::ToggleActiveVehicleSiren() {
  VehicleManager* vehicles = VehicleManager::Instance;
  if (!vehicles) return false;
  if (!vehicles->HasActiveVehicleGotSiren()) {
    vehicles->ChangeSirenType(SirenTypes::None);
    if (MessagePopupManager::Instance)
      MessagePopupManager::Instance->ShowMessage("Vehicle does not have a siren attached!",
                                                 "This vehicle does not have a siren!");
    return false;
  }
  vehicles->ChangeSirenType(vehicles->IsActiveVehicleSirenOn() ? SirenTypes::None : SirenTypes::Stinger);
  return vehicles->IsActiveVehicleSirenOn();
}

void GameManager::RequestQuit() {
  if (!quitRequested) Log::Info("game: quit requested");
  quitRequested = true;
}

// ---- maps and levels -------------------------------------------------------------------------

void GameManager::SetMap(int MapID) {
  GameState& state = State();
  if (MapID < 0 || MapID >= static_cast<int>(MapObjects.size())) {
    Log::Warning("game: no map with ID " + std::to_string(MapID) + "; the active map stays " +
                 std::to_string(state.ActiveMapID));
    return;
  }
  state.ActiveMapID = MapID;
  for (const Ref<GameObject>& map : MapObjects) SetActive(map, false);
  SetActive(MapObjects[static_cast<size_t>(MapID)], true);
  if (NewAmbulanceMissionManager* jobs = JobDriver()) jobs->SetActiveMap(MapID);
  // TrafficLaneManagerRuntime::SetActiveMap(MapID) joins here once the traffic runtime exists.
}

void GameManager::EnterGame() { StartRoutine("EnterGame", LevelEntryRoutine()); }

Routine GameManager::LevelEntryRoutine() {
  if (VehicleManager* vehicles = VehicleManager::Instance) vehicles->HideAllVehicles();
  SetScreen(ScreenType::Loading, true);
  IAS_Manager::RefreshBanners(IASAdSize::Square, false);
  // Real-time waits, so the entry goes on while the time scale is 0.
  co_await WaitForSecondsRealtime(0.5);
  co_await WaitForSecondsRealtime(0.5);
  for (int i = 0; i < 10; ++i) co_await WaitForEndOfFrame();
  co_await WaitForNextFrame();

  TimeSinceLevelEnter = 0.0f;
  const int map = ActiveMapID();
  const Transform* spawn = map < static_cast<int>(SpawnPositions.size())
                               ? SpawnPositions[static_cast<size_t>(map)].Get()
                               : nullptr;
  VehicleManager* vehicles = VehicleManager::Instance;
  if (!spawn)
    Log::Warning("game: map " + std::to_string(map) + " has no spawn point; the vehicle stays hidden");
  else if (vehicles)
    vehicles->SpawnActiveVehicle(spawn->Position(), spawn->Rotation());
  if (vehicles) vehicles->SaveDriveDistance();
  if (AccelerometerManager::Instance) AccelerometerManager::Instance->SetCalibrationAngle();
  co_await WaitForNextFrame();

  SetVehicleMode(true);
  if (CameraManager* camera = CameraManager::Instance) {
    camera->SetCameraAngle(camera->CameraAngle, false);
    VehicleManager* placed = VehicleManager::Instance;
    camera->SetInitialCamera(placed ? placed->GetActiveVehicle().Camera3rdPersonTransform.Get() : nullptr);
  }
  ShowFirstIngameScreen();
  co_await WaitForNextFrame();

  SetActive(DoctorMenuModel, false);
}

void GameManager::ShowFirstIngameScreen() {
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
}

void GameManager::CleanupLevel() {
  SetPausedState(false);
  SetCameraMode(CameraMode::Menu);
  if (VehicleManager* vehicles = VehicleManager::Instance) vehicles->CleanupLevelVehicles();
  // TrafficLaneManagerRuntime::ClearMonitoredTransforms() joins here once the traffic runtime exists.
  // The running job ends without counting as lost.
  if (NewAmbulanceMissionManager* jobs = JobDriver()) jobs->Lose();
  if (MissionController* calls = MissionController::Instance) calls->FinishMission(false);
  if (FireMissionManager::Instance) FireMissionManager::Instance->CleanupLevel();
  ReleaseTouchControls();
  if (QTEManager* qte = QTEManager::Instance) qte->FailQTE();
}

void GameManager::SeamlessTeleport(Vector3 MovementAmount) {
  // The vehicle may land a little higher or lower than asked (dropped onto the ground); the camera
  // moves by what the vehicle really moved, so it does not swing.
  VehicleManager* vehicles = VehicleManager::Instance;
  const Vector3 used = vehicles ? vehicles->SeamlessTeleportVehicle(MovementAmount) : MovementAmount;
  if (CameraManager* camera = CameraManager::Instance) camera->SeamlessTeleport(used);
}

// ---- driving and walking ---------------------------------------------------------------------

void GameManager::SetVehicleMode(bool WantVehicleMode) {
  PlayerHandler* player = Player.Get();
  if (player) player->BlockMovement = false;
  VehicleManager* vehicles = VehicleManager::Instance;
  const Transform* exit = vehicles ? vehicles->GetActiveVehicle().ExitTransform.Get() : nullptr;
  if (!WantVehicleMode && player && exit && !player->CanSpawnAtPosition(exit->Position())) {
    if (IngameMessageManager::Instance)
      IngameMessageManager::Instance->ShowMessage("Driver door blocked! Cannot get out of vehicle here.",
                                                  5.0f, 1.0f, false);
    return;
  }
  State().IsInVehicleMode = WantVehicleMode;
  Hud.ShowVehicleMode(WantVehicleMode);
  SetCameraMode(WantVehicleMode ? CameraMode::IngameDriving : CameraMode::IngameWalking);
  if (player) {
    // Called back to the wheel from inside a building: out through its door first.
    if (InteriorController* inside = player->interior.Get(); inside && WantVehicleMode)
      inside->ExitInterior(*player);
    if (exit) player->SetSpawnPosition(exit->Position(), exit->Forward());
    player->GetGameObject().SetActive(!WantVehicleMode);
  }
  if (WantVehicleMode) SelectToolByType(FPSToolType::NONE);
  if (vehicles) vehicles->ApplyVehicleMode(WantVehicleMode);
  // The traffic's monitoring of the player's camera (TrafficLaneManagerRuntime::Add/
  // RemoveMonitoredTransform) joins here once it exists.
  if (!WantVehicleMode)
    if (NewAmbulanceMissionManager* jobs = MissionComponent::ActiveMissionManager())
      jobs->ChangeReturnToVehicleUI(true);
  if (vehicles && WantVehicleMode) {
    vehicles->CancelBrakeCar();
    const GameObject* container = vehicles->GetActiveVehicle().Container.Get();
    PlaySoundAt(SoundManager::SoundList::EnterVehicle, container ? &container->GetTransform() : nullptr);
  } else if (vehicles) {
    vehicles->BrakeCar();
    // Heard where the player now stands: at the head.
    if (SoundManager::Instance && player)
      SoundManager::Instance->PlaySound(SoundManager::SoundList::ExitVehicle, player->GetCameraPosition(),
                                        1.0f, 1.0f, false);
    else
      PlaySoundAt(SoundManager::SoundList::ExitVehicle, exit);
  }
  if (InputManager* input = InputManager::Instance) {
    // The pedal still held from before the switch must not drive the vehicle or the player on.
    input->BlockAcceleration = true;
    input->SetAxis(NamedAxis::Vertical_TouchInput, 0.0f);
    input->SetAxis(NamedAxis::Horizontal_TouchInput, 0.0f);
  }
}

void GameManager::UseTool() {
  OnToolUsed.Invoke();
  if (NewAmbulanceMissionManager* jobs = JobDriver()) jobs->OnToolUsed.Invoke();
}

void GameManager::UseInteract() {
  OnInteractUsed.Invoke();
  if (NewAmbulanceMissionManager* jobs = JobDriver()) jobs->OnInteractUsed.Invoke();
}

void GameManager::CarDestroyed() {
  if (!IsInVehicleMode()) SetVehicleMode(true);
  if (VehicleManager* vehicles = VehicleManager::Instance) vehicles->FlipVehicle();
}

void GameManager::HandleTuchingPeople() {
  if (peopleHitTriggered || !MessagePopupManager::Instance) return;
  peopleHitTriggered = true;
  Ref<GameManager> self(this);
  MessagePopupManager::Instance->ShowMessage(
      "Mission Failed", "The ambulance is supposed to protect civilians. Do not drive recklessly.", [self] {
        if (MissionController* jobs = MissionController::Instance)
          jobs->LoseWithWarningAndAction("Avoid collisions with civilians.", nullptr);
        if (GameManager* manager = self.Get()) manager->peopleHitTriggered = false;
      });
}

// ---- tools -----------------------------------------------------------------------------------

void GameManager::SelectToolByType(FPSToolType toolType) {
  const WheeledStretcher* stretcher = WheeledStretcher::Instance;
  if (SelectedTool() == FPSToolType::STRETCHER && stretcher && stretcher->isHumanActiveOnStretcher) {
    if (MessagePopupManager::Instance)
      MessagePopupManager::Instance->ShowMessage(
          "Person still on stretcher!",
          "Walk up to the rear doors of your ambulance to load the injured person!");
    return;
  }
  if (const PlayerHandler* player = Player.Get(); player && player->AnimatorEnabled()) return;
  Hands.SelectToolByType(toolType);
  State().SelectedTool = toolType;
}

// ---- control method and layout ---------------------------------------------------------------

void GameManager::SetControlMethod(ControlMethods InMethod) {
  State().SelectedControlMethod = InMethod;
  if (!IsControllerActive()) Hud.ShowControlMethod(InMethod);
  HideScreen(ScreenType::ControlSelect);
}

void GameManager::SetTouchUIMode() {
  Hud.ShowTouchControls(true);
  SetControlMethod(SaveDataManager::Instance ? SaveDataManager::Instance->PlayerSettings.ControlMethod
                                             : SelectedControlMethod());
}

void GameManager::SetControllerUIMode() { Hud.ShowTouchControls(false); }

void GameManager::SetHandedMode(bool WantRightHandedMode, bool IsUserAction) {
  State().IsRightHandedMode = WantRightHandedMode;
  Hud.ShowHandedMode(WantRightHandedMode);
  if (IsUserAction && SaveDataManager::Instance)
    SaveDataManager::Instance->SetIsRightHanded(WantRightHandedMode);
}

// ---- flashing hints --------------------------------------------------------------------------

void GameManager::SetIngameBikeSelectFlashState(bool IsFlashing) {
  HudLayout::SetFlashState(Hud.BikeSelectFlash.Get(), IsFlashing);
}
void GameManager::SetIngameRespawnButtonFlashState(bool IsFlashing) {
  HudLayout::SetFlashState(Hud.RespawnButtonFlash.Get(), IsFlashing);
}
void GameManager::SetIngameUnlinkTrailerButtonFlashState(bool IsFlashing) {
  HudLayout::SetFlashState(Hud.UnlinkTrailerButtonFlash.Get(), IsFlashing);
}
void GameManager::SetIngameRepairTrailerButtonFlashState(bool IsFlashing) {
  HudLayout::SetFlashState(Hud.RepairTrailerButtonFlash.Get(), IsFlashing);
}

// ---- the rest --------------------------------------------------------------------------------

void GameManager::SetMissionDebugMode(bool debugMode) {
  if (MissionController* jobs = MissionController::Instance) jobs->ForceSetDebugMissionWaitTime(debugMode);
  SetActive(Hud.swapMissionDebugButton, debugMode);
}

namespace {
// A desktop's store page is a web page, opened in the player's browser.
void OpenStorePage(const std::string& url, const char* which) {
  if (url.empty())
    Log::Info(std::string("game: this build has no ") + which + " store page");
  else
    OpenUrl(url);
}
}  // namespace

void GameManager::OpenMoreGamesLink() { OpenStorePage(MoreGamesUrl, "more-games"); }

void GameManager::OpenRateLink() { OpenStorePage(RateUrl, "rating"); }

void GameManager::ShowPersonalisationScreen() { SetScreen(ScreenType::AdPersonalisation, false); }
void GameManager::HidePersonalisationScreen() { HideScreen(ScreenType::AdPersonalisation); }
void GameManager::ContinuePastAdPersonalisation() { SetScreen(ScreenType::Menu, true); }

// Quit reports drive distances to analytics once the vehicle manager keeps them.

}  // namespace sv
