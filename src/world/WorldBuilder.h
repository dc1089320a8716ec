#pragma once
// Builds the running game into a scene: the interface root with every screen, the toast and the
// dialog, the map roots with their spawn points, and the managers wired to them. The game starts on
// the menu (this build has no consent flow).

#include <filesystem>
#include <optional>

namespace sv {

class AudioMixer;
class CameraManager;
class GameObject;
class InputManager;
class Scene;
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

/// The content folder of this checkout (set by the build).
std::filesystem::path DefaultContentDirectory();

/// Reads and checks the content under `contentDir`, then builds the game into `scene`. Content that
/// cannot be read or is wrong is logged (file, place, what) and nothing at all is built.
/// The button table ("ButtonMap.json") and the vehicle roster ("vehicles.json") must load too. The
/// vehicles stand hidden until a level entry spawns the active one; the maps' streets are not built here.
/// Installs the system-toast presenter (the in-game toast panel) and the platform's touches as a pointer
/// source of Events. Call before the scene's first frame; a preferences store should be current
/// (PrefsStore::Current).
std::optional<GameWorld> BuildGame(Scene& scene, const std::filesystem::path& contentDir,
                                   const GameServices& services = {});

}  // namespace sv
