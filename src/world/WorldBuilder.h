#pragma once
// Builds the running game into a scene: the interface root with every screen, the toast and the
// dialog, the map roots with their spawn points, and the managers wired to them. The game starts on
// the menu (this build has no consent flow).

#include <filesystem>
#include <optional>

namespace sv {

class GameObject;
class InputManager;
class Scene;
class UIEventSystem;
class UIRoot;

struct GameWorld {
  UIRoot* Root = nullptr;
  /// Delivers pointer input to the widgets; the app adds the platform's pointer, tests a scripted one.
  UIEventSystem* Events = nullptr;
  /// Carries the save-data, screen, toast, dialog, label and game managers.
  GameObject* Managers = nullptr;
  /// Reads keys, pads and the touch controls (on Managers).
  InputManager* Input = nullptr;
};

/// The content folder of this checkout (set by the build).
std::filesystem::path DefaultContentDirectory();

/// Reads and checks the content under `contentDir`, then builds the game into `scene`. Content that
/// cannot be read or is wrong is logged (file, place, what) and nothing at all is built.
/// The button table ("ButtonMap.json") must load too. Installs the system-toast presenter (the in-game
/// toast panel) and the platform's touches as a pointer source of Events.
/// Call before the scene's first frame; a preferences store should be current (PrefsStore::Current).
std::optional<GameWorld> BuildGame(Scene& scene, const std::filesystem::path& contentDir);

}  // namespace sv
