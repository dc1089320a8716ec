#pragma once
// Builds the running game into a scene: reads the content (GameContent), builds and binds the interface
// (InterfaceBinder), then the maps and the managers wired to them (SceneAssembler). The game starts on
// the menu (this build has no consent flow).

#include <filesystem>
#include <optional>

#include "world/GameWorld.h"

namespace sv {

class Scene;

/// The content folder of this checkout (set by the build).
std::filesystem::path DefaultContentDirectory();

/// Reads and checks the content under `contentDir`, then builds the game into `scene`. Content that
/// cannot be read or is wrong is logged (file, place, what) and nothing at all is built.
/// The button table ("ButtonMap.json") and the vehicle roster ("vehicles.json") must load too. The
/// vehicles stand hidden until a level entry spawns the active one; the maps' streets are not built here.
/// Installs the system-toast presenter (the system toast panel) and the platform's touches as a pointer
/// source of Events. Call before the scene's first frame; a preferences store should be current
/// (PrefsStore::Current).
std::optional<GameWorld> BuildGame(Scene& scene, const std::filesystem::path& contentDir,
                                   const GameServices& services = {});

}  // namespace sv
