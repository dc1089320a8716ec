#pragma once
// Turns a checked city layout into scene objects: the ground over the whole wrap-around square, the
// roads with their markings, the raised pavements, the buildings, the hospital with its drop-off bay,
// the river, lamps, trees and hills. Static geometry is merged (one mesh per material per block) and
// collides through a few boxes and spheres. Layers: ground, roads and pavements "Road", buildings
// "Buildings", the river's trigger "Water" (tagged "Water"), the bay's trigger "Trigger" (tagged
// "Hospital").

#include <filesystem>
#include <optional>

#include "world/CityLayout.h"

namespace sv {

class GameObject;
class Scene;
class Transform;

struct CityObjects {
  /// "City", under the map root; everything else is below it.
  GameObject* Root = nullptr;
  /// The drop-off bay's trigger volume (tagged "Hospital"), standing on the bay.
  GameObject* HospitalBay = nullptr;
  /// The river's trigger volume (tagged "Water", layer "Water").
  GameObject* Water = nullptr;
  int MeshRenderers = 0;
  int Colliders = 0;
};

/// Builds `layout` under `mapRoot` (or at the scene root when null). The layout must have passed the
/// load check. Call before the first frame or between frames; a PhysicsWorld on the scene receives
/// the colliders as they are enabled.
CityObjects BuildCity(Scene& scene, const CityLayout& layout, Transform* mapRoot = nullptr);

/// Loads and checks `file`, then builds it. A file that fails the check is logged once (file, place,
/// what is wrong) and nothing is built.
std::optional<CityObjects> BuildCityFromFile(Scene& scene, const std::filesystem::path& file,
                                             Transform* mapRoot = nullptr);

}  // namespace sv
