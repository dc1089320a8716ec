#pragma once
// The central game flow: start-up, level entry and exit, pause, mute, the back screen, driving versus
// walking, and the wrap-around teleport. It calls the vehicles, the camera, the input and the sounds
// directly and hears what happens to them through their managers' events. The HUD layout (Hud) and
// the tools in the player's hands (Hands) are its two parts; the facts other subsystems read (map,
// driving or walking, pause, control method, hand layout) live in the scene's GameState. One instance
// lives as long as the game runs.

#include <optional>
#include <string>
#include <vector>

#include "game/FPSTool.h"
#include "game/HudLayout.h"
#include "game/MiniGameInput.h"
#include "game/PlayerTools.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/EventSubscriptions.h"
#include "platform/core/GameObject.h"
#include "platform/math/Vector3.h"
#include "state/ControlMethods.h"
#include "state/GameState.h"

namespace sv {

class AudioMixer;
class PlayerHandler;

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
  float TimescaleBeforePause = 0.0f;
  bool MutedStateBeforePause = false;
  bool WasPausedBeforeBackscreen = false;
  bool AskControlSelectionFirstLaunch = false;
  bool AlwaysAskControlSelection = false;
  bool AlwaysAskVehicleSelection = false;
  /// One root object per map; index = map ID (scene).
  std::vector<Ref<GameObject>> MapObjects;
  /// The vehicle spawn point of each map; index = map ID (scene).
  std::vector<Ref<Transform>> SpawnPositions;
  /// Seconds with the in-game screen in front since the last level entry (game time).
  float TimeSinceLevelEnter = 0.0f;
  /// Seconds since the game was last unpaused (game time).
  float TimeSincePaused = 0.0f;
  /// Look/steer sensitivity slider value, 10..100.
  float RotationSensitivity = 50.0f;
  /// A model shown with the main menu, hidden at the end of every level entry (scene).
  Ref<GameObject> DoctorMenuModel;
  /// The player on foot: active exactly while walking (scene).
  Ref<PlayerHandler> Player;
  /// Raised by UseTool and UseInteract; mission steps subscribe while they run.
  Event<> OnToolUsed;
  Event<> OnInteractUsed;
  /// While set the back key is ignored here (the controller prompt owns it).
  bool IsBackButtonBusy = false;
  /// The store pages OpenMoreGamesLink and OpenRateLink open in the browser; empty: they only log.
  std::string MoreGamesUrl;
  std::string RateUrl;

  /// The HUD's controls, panels and hint flashes (scene references).
  HudLayout Hud;
  /// The tool panel, the tools and the one in hand.
  PlayerTools Hands;

  // The shared facts, written here and read by the subsystems through GameState.
  bool IsPaused() const { return State().IsPaused; }
  bool IsMuted() const { return isMuted; }
  bool IsBackscreenOpen() const { return isBackscreenOpen; }
  bool IsInVehicleMode() const { return State().IsInVehicleMode; }
  int ActiveMapID() const { return State().ActiveMapID; }
  ControlMethods SelectedControlMethod() const { return State().SelectedControlMethod; }
  bool IsRightHandedMode() const { return State().IsRightHandedMode; }
  bool IsAndroidTVBuild() const { return State().IsAndroidTVBuild; }
  bool ForceVehicleBrakes() const { return State().ForceVehicleBrakes; }
  bool HasTrailerBeenBroke() const { return State().HasTrailerBeenBroke; }
  FPSToolType SelectedTool() const { return Hands.SelectedTool; }
  /// The first tool of type STRETCHER, or none.
  std::optional<FPSTool> Stretcher() const { return Hands.Stretcher(); }

  /// Stops (time scale 0, muted) or resumes the game; the screens are the callers' business.
  void SetPausedState(bool PauseState);
  void TogglePausedState() { SetPausedState(!IsPaused()); }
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
  /// Does nothing (false) while the scene has no vehicle manager.
  bool ToggleActiveVehicleSiren();

  /// The player asked to leave the game (the back screen's quit button); the frame loop ends the run.
  void RequestQuit();
  bool QuitRequested() const { return quitRequested; }

  /// Switches between driving (true) and walking (false).
  void SetVehicleMode(bool WantVehicleMode);
  /// The active vehicle was wrecked: back to driving if walking, then the respawn (FlipVehicle).
  void CarDestroyed();

  void SelectToolByType(FPSToolType toolType);
  /// Raise OnToolUsed / OnInteractUsed, and the same on the job driver, whose steps listen there.
  void UseTool();
  void UseInteract();

  /// Shows the joystick or the tilt controls (unless a controller plays) and hides the control
  /// question. Does not save.
  void SetControlMethod(ControlMethods InMethod);
  /// The touch layout of the HUD with the stored control method / the controller layout.
  void SetTouchUIMode();
  void SetControllerUIMode();
  /// Applies the layout; a user action also writes it to the settings record (saved at the end of the
  /// frame).
  void SetHandedMode(bool WantRightHandedMode, bool IsUserAction);
  void ToggleHandedMode() { SetHandedMode(!IsRightHandedMode(), true); }

  /// Makes one map's root the only active one. An ID with no map is refused with a log line.
  void SetMap(int MapID);
  /// Starts the level-entry routine ("EnterGame").
  void EnterGame();
  void CleanupLevel();
  /// Moves the active vehicle, its trailer and the camera by one offset (metres) keeping their motion.
  void SeamlessTeleport(Vector3 MovementAmount);
  void HandleTuchingPeople();

  void SetIngameBikeSelectFlashState(bool IsFlashing);
  void SetIngameRespawnButtonFlashState(bool IsFlashing);
  void SetIngameUnlinkTrailerButtonFlashState(bool IsFlashing);
  void SetIngameRepairTrailerButtonFlashState(bool IsFlashing);

  /// The drag multiplier of the shared state's rotationSenstivityMode: 0.5, 0.75, 1, 1.5, 2 or 3; 1 for
  /// any other value.
  float GetRotationSensitivity() const { return State().GetRotationSensitivity(); }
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
  GameState& State() const { return GameState::For(GetScene()); }
  Routine StartRoutineSteps();
  Routine LevelEntryRoutine();
  /// The level entry's last step: the control question, the vehicle selection or the HUD.
  void ShowFirstIngameScreen();
  void ApplyStoredSettings();
  static void ReleaseTouchControls();
  /// Subscribes to the subsystems' events; once, at start.
  void ListenToSubsystems();
  // What the subsystems tell the flow.
  void PlayNotificationBeep();
  void RespawnVehicle();
  void OnVehicleUnlocked(int vehicleId);
  void OnTrailerTorn(bool firstInRun);
  void OnControllerActiveChanged(bool isActive);
  void OnMissionAccepted();
  void OnCrashedWithPatient();
  void OnTouchedFire();
  void OnPatientLoadedIntoAmbulance();
  void OnStretcherStowedAway();
  /// The mini-game panels show the keys of the device in use.
  void ShowMiniGamePrompts() const;

  MiniGameInput miniGameInput;
  bool isMuted = false;
  bool isBackscreenOpen = false;
  bool peopleHitTriggered = false;
  bool quitRequested = false;
  EventSubscriptions subscriptions;
};

}  // namespace sv
