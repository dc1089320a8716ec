#pragma once
// The central game flow: start-up, level entry and exit, pause, mute, the back screen, driving versus
// walking, the tool in the player's hands, the control method and the hand layout. One instance lives
// as long as the game runs.

#include <functional>
#include <optional>
#include <vector>

#include "game/FPSTool.h"
#include "game/GameManagerLinks.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/math/Vector3.h"
#include "state/ControlMethods.h"
#include "state/GameState.h"

namespace sv {

class AudioMixer;
class IngameMessageManager;
class MessagePopupManager;
class UILabel;
class UITweener;

class GameManager : public Behaviour {
 public:
  using ControlMethods = sv::ControlMethods;

  using RotationSensitivityModes = sv::RotationSensitivityModes;

  using UseToolAction = Delegate<>;
  using UseInteractAction = Delegate<>;

  /// The first manager created; a later one leaves it in place. Cleared when that one is destroyed.
  static GameManager* Instance;

  /// The master mixer; mute drives its "MasterVolume" (dB) directly only while the scene has no sound
  /// manager (which then mutes the same mixer itself). Owned by the audio set-up (scene).
  AudioMixer* MainAudioMixer = nullptr;
  ControlMethods SelectedControlMethod = ControlMethods::Joystick;
  float TimescaleBeforePause = 0.0f;
  bool MutedStateBeforePause = false;
  bool WasPausedBeforeBackscreen = false;
  Ref<GameObject> ButtonControlsContainer;
  Ref<GameObject> TiltControlsContainer;
  bool AskControlSelectionFirstLaunch = false;
  bool AlwaysAskControlSelection = false;
  bool AlwaysAskVehicleSelection = false;
  bool IsAndroidTVBuild = false;
  /// One root object per map; index = map ID (scene).
  std::vector<Ref<GameObject>> MapObjects;
  /// The vehicle spawn point of each map; index = map ID (scene).
  std::vector<Ref<Transform>> SpawnPositions;
  std::vector<Ref<GameObject>> ControllerInputDisableObjects;
  std::vector<Ref<GameObject>> ControllerInputEnableObjects;
  /// Seconds with the in-game screen in front since the last level entry (game time).
  float TimeSinceLevelEnter = 0.0f;
  /// Seconds since the game was last unpaused (game time).
  float TimeSincePaused = 0.0f;
  /// Raised by the vehicle manager's timed braking; read by the vehicle input.
  bool ForceVehicleBrakes = false;
  std::vector<Ref<GameObject>> VehicleModeUI;
  std::vector<Ref<GameObject>> WalkingModeUI;
  /// Look/steer sensitivity slider value, 10..100.
  float RotationSensitivity = 50.0f;
  /// A model shown with the main menu, hidden at the end of every level entry (scene).
  Ref<GameObject> DoctorMenuModel;
  Ref<GameObject> ToolsPanel;
  std::vector<FPSTool> Tools;
  FPSToolType SelectedTool = FPSToolType::NONE;
  /// Raised by UseTool and UseInteract; mission steps subscribe while they run.
  Event<> OnToolUsed;
  Event<> OnInteractUsed;
  Ref<GameObject> swapMissionDebugButton;
  bool IsRightHandedMode = true;
  /// Caption of the handedness toggle button (scene).
  Ref<UILabel> HandedModeLabel;
  std::vector<Ref<GameObject>> RightHandedObjects;
  std::vector<Ref<GameObject>> LeftHandedObjects;
  /// While set the back key is ignored here (the controller prompt owns it).
  bool IsBackButtonBusy = false;
  Ref<UITweener> BikeSelectFlash;
  Ref<UITweener> RespawnButtonFlash;
  Ref<UITweener> UnlinkTrailerButtonFlash;
  Ref<UITweener> RepairTrailerButtonFlash;
  bool HasTrailerBeenBroke = false;

  /// Asked before the player gets out: false means the driver door is blocked. The on-foot player
  /// answers here (PlayerHandler::CanSpawnAtPosition at the active vehicle's ExitTransform); empty
  /// means the way out is free.
  std::function<bool()> CanExitVehicle;

  /// The vehicles, camera, jobs and sounds this manager and the button dispatch reach (see
  /// GameManagerLinks); the world fills them.
  GameManagerLinks Links;

  bool IsPaused() const { return isPaused; }
  bool IsMuted() const { return isMuted; }
  bool IsBackscreenOpen() const { return isBackscreenOpen; }
  bool IsInVehicleMode() const { return isInVehicleMode; }
  int ActiveMapID() const { return activeMapID; }
  /// The first tool of type STRETCHER, or none.
  std::optional<FPSTool> Stretcher() const;

  /// Stops (time scale 0, muted) or resumes the game; the screens are the callers' business.
  void SetPausedState(bool PauseState);
  void TogglePausedState() { SetPausedState(!isPaused); }
  void SetMutedState(bool MutedState);
  /// Opens the back screen over whatever is up (pausing) or closes it (restoring the pause state
  /// found when it opened).
  void SetBackscreenState(bool BackscreenState);
  void ToggleBackscreen() { SetBackscreenState(!isBackscreenOpen); }

  /// One press of the device's back key. Ignored while IsBackButtonBusy; over a paused game or any
  /// screen but the in-game HUD it toggles the back screen, else it shows the pause screen and pauses.
  void OnBackKey();
  /// The controller's face buttons pressed this frame, acted on while the in-game HUD is in front.
  void OnControllerButtons(bool leftPressed, bool topPressed, bool rightPressed);
  /// A game controller is playing the game right now (the input manager says so).
  static bool IsControllerActive();

  /// The siren of the active vehicle: off when on, Stinger when off; a vehicle without one gets type
  /// None and the "Vehicle does not have a siren attached!" dialog. Returns whether the siren is on now.
  /// Does nothing (false) while no vehicle manager is linked.
  bool ToggleActiveVehicleSiren();

  /// The player asked to leave the game (the back screen's quit button); the frame loop ends the run.
  void RequestQuit();
  bool QuitRequested() const { return quitRequested; }

  /// Switches between driving (true) and walking (false).
  void SetVehicleMode(bool WantVehicleMode);
  void CarDestroyed();

  void SelectToolByType(FPSToolType toolType);
  void UseTool() { OnToolUsed.Invoke(); }
  void UseInteract() { OnInteractUsed.Invoke(); }

  void SetControlMethod(ControlMethods InMethod);
  void SetTouchUIMode();
  void SetControllerUIMode();
  /// Applies the layout; a user action also writes it to the settings record and saves that record.
  void SetHandedMode(bool WantRightHandedMode, bool IsUserAction);
  void ToggleHandedMode() { SetHandedMode(!IsRightHandedMode, true); }

  /// Makes one map's root the only active one. An ID with no map is refused with a log line.
  void SetMap(int MapID);
  /// Starts the level-entry routine ("EnterGame").
  void EnterGame();
  void CleanupLevel();
  void SeamlessTeleport(Vector3 MovementAmount);
  void HandleTuchingPeople();

  void SetIngameBikeSelectFlashState(bool IsFlashing);
  void SetIngameRespawnButtonFlashState(bool IsFlashing);
  void SetIngameUnlinkTrailerButtonFlashState(bool IsFlashing);
  void SetIngameRepairTrailerButtonFlashState(bool IsFlashing);

  /// The drag multiplier of the shared state's rotationSenstivityMode: 0.5, 0.75, 1, 1.5, 2 or 3; 1 for
  /// any other value.
  float GetRotationSensitivity() const;
  void SetMissionDebugMode(bool debugMode);
  void OpenMoreGamesLink();
  void OpenRateLink();
  void ShowPersonalisationScreen();
  void HidePersonalisationScreen();
  void ContinuePastAdPersonalisation();

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  /// Gaining or losing focus drops whatever the touch controls were holding.
  void OnApplicationFocus(bool hasFocus) override;

 private:
  Routine StartRoutineSteps();
  Routine LevelEntryRoutine();
  void ApplyStoredSettings();
  static void ReleaseTouchControls();
  static void SetFlashState(UITweener* tween, bool IsFlashing);
  /// Hears the subsystems' events (toasts, dialogs); once, at start.
  void ListenToSubsystems();
  void StopListening();
  void PlayNotificationBeep();

  bool isPaused = false;
  bool isMuted = false;
  bool isBackscreenOpen = false;
  bool isInVehicleMode = false;
  int activeMapID = 0;
  bool peopleHitTriggered = false;
  bool quitRequested = false;
  Ref<IngameMessageManager> listenedToasts;
  Ref<MessagePopupManager> listenedPopups;
};

}  // namespace sv
