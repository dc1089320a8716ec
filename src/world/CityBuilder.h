#pragma once
// Turns a checked city layout into scene objects: the ground and its hills over the whole map, the roads
// with their markings, bridges where they cross water, the raised pavements, the buildings, hospitals
// with their drop-off bays, fire stations, water, walls, lamps, trees and the rooms behind interior
// doors. Static geometry is merged per district cell (CityCells) and collides through boxes, and
// through triangle meshes on the hills. Layers: ground, roads, pavements and bridges "Road"; buildings
// and walls "Buildings"; water triggers "Water" (tagged "Water"); drop-off triggers "Trigger" (tagged
// "Hospital").

#include <filesystem>
#include <optional>
#include <vector>

#include "maps/CityLayout.h"

namespace sv {

class GameObject;
class Scene;
class Transform;

/// A room behind a door, as built.
struct CityInteriorObjects {
  /// The room itself: inactive until someone goes in (whoever carries the player in activates it).
  GameObject* Root = nullptr;
  /// Outdoors, in front of the building's door, facing out to the street.
  GameObject* Door = nullptr;
  /// Inside, by the room's door, facing out of the room the same way: a player moved from one to the
  /// other keeping their pose relative to it stands in the room facing into it.
  GameObject* Entrance = nullptr;
};

struct CityObjects {
  /// "City", under the map root; everything else is below it.
  GameObject* Root = nullptr;
  /// The first hospital's drop-off trigger (tagged "Hospital"), standing on its bay.
  GameObject* HospitalBay = nullptr;
  /// Every hospital's, in the layout's order.
  std::vector<GameObject*> HospitalBays;
  /// The first water's trigger (tagged "Water", layer "Water").
  GameObject* Water = nullptr;
  std::vector<GameObject*> Waters;
  std::vector<CityInteriorObjects> Interiors;
  int Cells = 0;
  /// Meshes drawn, each at most one draw call: one per material per district cell (per quarter cell for
  /// buildings and props), and the rooms'.
  int Meshes = 0;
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
