#pragma once
// Everything the running game is built from, read and checked whole before anything is built: the
// interface layout and the maps, the button table, the vehicle roster and each map's town, streets and
// places.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "fire/FireEffects.h"
#include "input/ButtonMapping.h"
#include "people/PeopleLibrary.h"
#include "vehicles/VehicleRoster.h"
#include "maps/CityLayoutFile.h"
#include "maps/MapPlaces.h"
#include "maps/RoadGraph.h"
#include "world/WorldContent.h"

namespace sv {

struct GameContent {
  WorldContent World;
  std::vector<ButtonMapping> ButtonMap;
  std::vector<VehicleRosterEntry> Roster;
  /// The town of each map, in the maps' order.
  std::vector<CityLayout> Cities;
  /// The streets and the named places of each map, in the maps' order.
  std::vector<RoadGraph> Roads;
  std::vector<MapPlaces> Places;
  /// The people's looks and animations (content/people.json, content/anim/).
  std::optional<PeopleLibrary> People;
  /// How fires and hose water look; the built-in looks when "fire/effects.json" is broken (logged).
  FireEffects Fire = FireEffects::Defaults();

  /// Reads every file below `contentDir`. The first fault gives no content and sets `error`
  /// ("content: <file>: <place>: <what>").
  static std::optional<GameContent> Load(const std::filesystem::path& contentDir, std::string& error);
};

}  // namespace sv
