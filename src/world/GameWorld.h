#pragma once
// What the executable lends the game, and what a built game hands back to it.

#include <filesystem>

namespace sv {

class AudioMixer;
class CameraManager;
class GameObject;
class InputManager;
class SoundManager;
class SoundSynth;
class UIEventSystem;
class UIRoot;
class VehicleManager;

/// What the executable owns and lends to the game: both must outlive the scene.
struct GameServices {
  /// The master mixer ("MasterVolume", "MasterPitch"); without one pitch and mute are not applied.
  AudioMixer* Mixer = nullptr;
  /// Makes the game's clips; without one the game (and its sirens) stays silent.
  SoundSynth* Synth = nullptr;
  /// The player's data folder; the house ads keep their pictures below it. Empty: the game runs
  /// without house ads (their tiles show the fallback) and caches nothing.
  std::filesystem::path DataDir = {};
};

struct GameWorld {
  UIRoot* Root = nullptr;
  /// Delivers pointer input to the widgets; the app adds the platform's pointer, tests a scripted one.
  UIEventSystem* Events = nullptr;
  /// Carries the save-data, screen, toast, dialog, label and game managers.
  GameObject* Managers = nullptr;
  /// Reads keys, pads and the touch controls (on Managers).
  InputManager* Input = nullptr;
  /// The player's vehicles (on Managers).
  VehicleManager* Vehicles = nullptr;
  /// Moves MainCamera (on Managers).
  CameraManager* Camera = nullptr;
  /// The 3D camera's object (tagged "MainCamera").
  GameObject* MainCamera = nullptr;
  SoundManager* Sound = nullptr;
};

}  // namespace sv
