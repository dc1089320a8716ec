#pragma once
// The few facts about the running game that every subsystem may read: the map in use, driving or
// walking, paused, how the player steers and which hand the HUD is laid out for, whether a patient is
// aboard. The game flow (GameManager) writes most of them; a subsystem reads them here instead of
// reaching up into the flow or across into another subsystem. One
// lives with each scene, so every scene (and every test) starts from the defaults.

#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "state/ControlMethods.h"
#include "state/FPSToolType.h"

namespace sv {

class GameObject;

/// The drag multiplier chosen in the settings; GameManager::RotationSensitivityModes.
enum class RotationSensitivityModes : int {
  VeryLow = 0,
  Low = 1,
  Standard = 2,
  High = 3,
  VeryHigh = 4,
  Extreme = 5,
};

class GameState : public SceneSystem {
 public:
  /// The state of `scene`, made with the defaults on first use. Main thread only.
  static GameState& For(Scene& scene);

  /// The map in use: an index into the game's maps (0 is the first, wrapping map).
  int ActiveMapID = 0;
  /// Driving (true) or walking on foot (false). False until the first level entry.
  bool IsInVehicleMode = false;
  /// Game time is stopped.
  bool IsPaused = false;
  /// The control method last applied.
  ControlMethods SelectedControlMethod = ControlMethods::Joystick;
  /// The HUD is laid out for the right hand.
  bool IsRightHandedMode = true;
  /// A television-box build, played with a controller or remote (set by the scene).
  bool IsAndroidTVBuild = false;
  /// Raised by the vehicle manager's timed braking; the vehicle input reads and clears it every frame.
  bool ForceVehicleBrakes = false;
  /// Set the first time a trailer breaks in this run.
  bool HasTrailerBeenBroke = false;
  /// A patient rides in the ambulance (the jobs set it when loading and delivering one); a crash then
  /// costs the patient time.
  bool PersonIsInAmbulance = false;
  RotationSensitivityModes rotationSenstivityMode = RotationSensitivityModes::Standard;

  /// The tool in the player's hands (GameManager::SelectToolByType keeps it current).
  FPSToolType SelectedTool = FPSToolType::NONE;
  /// The tool-selection panel (scene; may be empty).
  Ref<GameObject> ToolsPanel;
  /// The tool-selection panel is showing.
  bool IsToolsPanelOpen() const;

  /// The drag multiplier of rotationSenstivityMode: 0.5, 0.75, 1, 1.5, 2 or 3; 1 for any other value.
  float GetRotationSensitivity() const;
};

}  // namespace sv
