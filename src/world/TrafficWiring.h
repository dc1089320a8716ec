#pragma once
// The traffic in the running game: the runtime with each map's lane network, the car templates, names
// and settings from content/traffic, the cars' sounds, the street navigation mesh round the player and
// the camera that keeps spawns out of sight.

#include <filesystem>

namespace sv {

class GameObject;
class Scene;
struct GameContent;
struct GameServices;

/// Builds the "Traffic" object (active: the runtime starts filling its pool at once). A map whose lane
/// file cannot be read gets no traffic (logged); broken traffic content leaves the built-in defaults.
GameObject* WireTraffic(Scene& scene, const std::filesystem::path& contentDir, const GameContent& content,
                        const GameServices& services, GameObject& mainCamera);

}  // namespace sv
