#pragma once
// The places of a map that the game logic refers to by name: spawn points, hospitals and their drop-off
// bays, fire stations, fire locations and their fire points, job sites for every kind of emergency,
// interiors and their doors. Names are paths of segments joined by "/", stable across generator runs:
//
//   "spawn/0"                      where a vehicle starts
//   "hospital/0", "hospital/0/dropoff"
//   "station/fire/0"               the apron in front of the engine house
//   "fire/Raffles Road"            a fire location (its fires' middle), in the prompts' order;
//   "fire/Raffles Road/2"          one fire of it
//   "site/accident/3"              where the ambulance stops for a job; "site/accident/3/patient/0" the person
//   "interior/2", "interior/2/door", "interior/2/entrance"
//
// Positions are world metres (y up); `Facing` is degrees about the up axis (0 faces north, +z; 90 east);
// `Size` is the place's extent in its own frame (x across, y up, z along the facing).

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Vector3.h"

namespace sv {

struct MapPlace {
  std::string Name;
  Vector3 Position;
  float Facing = 0.0f;
  Vector3 Size{1.0f, 1.0f, 1.0f};
  /// The street the place stands on, where that matters (fire locations, job sites); may be empty.
  std::string Street;
  /// The name of another place this one belongs with (a job site's interior); may be empty.
  std::string Link;

  /// The unit vector `Facing` points along, on the ground.
  Vector3 Forward() const;
};

class MapPlaces {
 public:
  std::string MapName;

  /// Appends a place; false (nothing added) when the name is already taken.
  bool Add(MapPlace place);
  /// The place of that exact name, or null.
  const MapPlace* Find(std::string_view name) const;
  /// Every place whose name starts with `prefix`, in the order they were added ("site/fire/" lists the
  /// fire-job sites and their parts).
  std::vector<const MapPlace*> List(std::string_view prefix) const;
  /// The places exactly one segment below `parent`, in order: Children("fire") gives the fire locations
  /// without their single fires.
  std::vector<const MapPlace*> Children(std::string_view parent) const;
  const std::vector<MapPlace>& All() const { return places; }
  size_t Count() const { return places.size(); }

 private:
  std::vector<MapPlace> places;
  std::map<std::string, size_t, std::less<>> byName;
};

}  // namespace sv
