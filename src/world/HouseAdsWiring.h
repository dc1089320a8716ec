#pragma once
// House ads in the running game: the manager made from the shipped settings with its pictures cached
// in the player's data folder, and the store pages the menu's and the back screen's buttons open. The
// tiles themselves are built with the interface (the "HouseAds.*" roles).

#include <filesystem>

namespace sv {

class GameManager;
class Scene;

/// Reads `settingsFile` (a faulty one is one log line and the defaults). Makes the manager in `scene`
/// when house ads are on and `dataDir` is given (pictures go to `dataDir`/houseads), and hands `game`
/// the store pages. Before the scene's first frame; the manager's first request goes out later, off
/// the start-up path.
void WireHouseAds(Scene& scene, GameManager* game, const std::filesystem::path& settingsFile,
                  const std::filesystem::path& dataDir);

}  // namespace sv
